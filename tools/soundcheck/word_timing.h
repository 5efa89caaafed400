#pragma once

#include <vector>

#include "platform/audio/sound_manifest.h"
#include "samples.h"

namespace md::soundcheck {

// How far the voice's word times lie from what the recording itself shows: at every pause the
// times leave between words (and at both ends), where the sound starts and stops again, against
// the timed start of the word after the pause and the timed end of the word before it. Positive
// errors mean the sound comes later than its time.
struct TimingErrors {
  std::vector<double> starts;
  std::vector<double> ends;
  double worst() const;
};

// Pauses shorter than this are left out: the voice runs on through them.
inline constexpr double kTimedPauseSeconds = 0.15;
// Quieter than this, between words, counts as the pause.
inline constexpr double kPauseDb = -45;

TimingErrors timingErrors(const synth::Sound& sound, const std::vector<TimedWord>& words);

}  // namespace md::soundcheck
