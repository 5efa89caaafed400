#pragma once

#include <string>

namespace md::tools {

// How every narration is spoken and finished. Anything here that changes the sound is part of
// the record kept beside each recording, so changing it speaks everything again.
struct VoiceSettings {
  std::string voice = "cmu_us_slt_arctic_hts";
  // Read-aloud pace for small listeners, pauses included. Each narration's phones are
  // stretched until it is met, within the stretches that still sound natural.
  double wordsPerSecond = 2.4;
  double stretch = 1.2;  // the first try
  double leastStretch = 1.0, mostStretch = 1.7;
  // What the stretch cannot make up for, the pauses do, within these scales of them.
  double leastPauseScale = 0.5, mostPauseScale = 1.6;
  double phrasePause = 0.3;    // seconds; a pause inside a sentence lasts at least this
  double sentencePause = 0.6;  // seconds from the end of one sentence's speech to the next
  double room = 0.15;          // seconds of silence before and after the speech
  double tail = 0.12;          // seconds kept after the last phone for it to die away
  double fade = 0.05;          // the last of the tail fades out over this
  double levelDb = -16;        // the RMS level every narration is brought to, peaks allowing
  double peakCeilingDb = -1;   // no peak goes above this; crests are softened, never limited
  int highpassHz = 60;         // below the voice: drops its DC offset, which wastes headroom
  int sampleRate = 44100;
  int finishing = 7;  // raise when the finishing steps change
  int paceTries = 3;  // how often a narration may be spoken again to meet the pace
  // How a neural voice says the names, as the table's text; festival says them its own way.
  std::string pronunciations;
  std::string speaker;  // what speaks a neural voice: its script, by a digest of its text
};

// The settings for a Piper voice. These read as audiobooks are read, near twice the pace small
// listeners want: their phones are stretched further than festival's.
VoiceSettings piperSettings(std::string voice, std::string pronunciations,
                            const std::string& script);

// The settings as the lines of the record kept beside each recording.
std::string describe(const VoiceSettings& settings);

}  // namespace md::tools
