#pragma once

#include <cstdint>
#include <optional>

namespace md::synth {

// What a block inherits from the blocks around it while it is rendered.
struct Context {
  double pitch = 1;              // frequency factor from repeats and notes; filters follow it too
  std::uint64_t seed = 0;        // differs for every repeat and note, the same on every channel
  int channel = 0;               // noise and reverb differ per channel, so a stereo pair is wide
  std::optional<double> length;  // a note's length, replacing the voice's own
};

}  // namespace md::synth
