#pragma once

#include <string>
#include <vector>

#include "sound_measures.h"

namespace md::soundcheck {

// The bounds every finished sound of its kind keeps; a figure outside them is a fault.
struct NarrationRules {
  double fewestWordsPerSecond = 2.2, mostWordsPerSecond = 2.6;  // read-aloud for small children
  double leastRoom = 0.1, mostRoom = 0.4;  // seconds of silence kept before and after the speech
  double loudestEndDb = -60;               // the last 30 ms have died away
  double rmsDb = -16, rmsToleranceDb = 2;  // every narration about as loud as the others
};

struct EffectRules {
  // Loudness of the loudest 400 ms: within 6 dB of the voice's (its loudest 400 ms sit at
  // about -12), so that an effect is heard over a narration it meets, yet never louder.
  double quietestDb = -18, loudestDb = -13;
  double leastMidBandDb = -10;  // energy above 250 Hz, which a tablet's speaker can play
};

// One figure outside its bounds: "Nar_Page5A: a click at 3.30 s".
struct Fault {
  std::string file;
  std::string what;
};

std::vector<Fault> checkNarration(const std::string& file, const Measures& m, std::size_t words,
                                  const NarrationRules& rules = {});
std::vector<Fault> checkEffect(const std::string& file, const Measures& m,
                               const EffectRules& rules = {});

}  // namespace md::soundcheck
