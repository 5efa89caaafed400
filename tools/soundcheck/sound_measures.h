#pragma once

#include <cstddef>
#include <vector>

#include "samples.h"

namespace md::soundcheck {

// What can be heard wrong in a finished sound, measured without listening.
struct Measures {
  double seconds = 0;
  double leadSeconds = 0;  // silence before the first sound
  double tailSeconds = 0;  // silence after the last sound
  double peakDb = 0;
  double rmsDb = 0;                // over the whole file
  double loudnessDb = 0;           // RMS of its loudest 400 ms: how loud a listener finds it
  double endDb = 0;                // RMS of the last 30 ms: a sound cut off ends loud
  std::size_t clippedSamples = 0;  // at full scale
  std::size_t flatRuns = 0;        // runs of equal loud samples: a limiter's or a clip's flat tops
  std::vector<double> clicks;      // seconds: sound above the voice's band (see kClickBandHz)
  double midBandShareDb = 0;       // energy above 250 Hz against the whole, in dB

  double soundingSeconds() const { return seconds - leadSeconds - tailSeconds; }
};

// A level at or below this counts as silence at the ends.
inline constexpr double kSilenceDb = -50;

// The voice is spoken at 32 kHz: above this, where it says nothing, sound louder than
// kClickDb in 2 ms is a click.
inline constexpr double kClickBandHz = 19000;
inline constexpr double kClickDb = -80;

// Measures the channels of `sound` mixed to one.
Measures measure(const synth::Sound& sound);

}  // namespace md::soundcheck
