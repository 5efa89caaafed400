#pragma once

#include <cstddef>
#include <vector>

namespace md::synth {

inline constexpr int kSampleRate = 44100;

// One channel of samples at kSampleRate, full scale at +-1.
using Samples = std::vector<float>;

// A finished sound: one or two channels of equal length.
struct Sound {
  int rate = kSampleRate;
  std::vector<Samples> channels;

  std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

inline std::size_t toFrames(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Adds src, scaled by gain, into dst from offset on, growing dst as needed.
void mixInto(Samples& dst, const Samples& src, std::size_t offset, float gain);

// Wraps everything from `length` on back onto the start, as a looping player hears it.
Samples foldLoop(const Samples& s, std::size_t length);

}  // namespace md::synth
