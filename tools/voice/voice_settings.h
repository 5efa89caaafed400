#pragma once

#include <string>

namespace md::tools {

// How every narration is spoken and finished. Anything here that changes the sound is part of
// the record kept beside each recording, so changing it speaks everything again.
struct VoiceSettings {
  std::string voice = "cmu_us_slt_arctic_hts";
  double stretch = 1.15;      // phone durations times this: a calm pace for small listeners
  double levelDb = -16;       // the RMS level every narration is brought to
  double peakCeilingDb = -1;  // peaks the gain would lift above this are limited to it
  double silenceDb = -48;     // quieter than this, at either end, counts as silence
  int highpassHz = 60;        // below the voice: drops its DC offset, which wastes headroom
  int sampleRate = 44100;
  int finishing = 3;  // raise when the finishing steps change
};

// The settings as the lines of the record kept beside each recording.
std::string describe(const VoiceSettings& settings);

}  // namespace md::tools
