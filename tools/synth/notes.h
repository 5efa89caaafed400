#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "recipe.h"

namespace md::synth {

struct MelodyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "A4" is 440 Hz; sharps and flats as "F#5" and "Bb3"; equal temperament.
std::optional<double> noteFrequency(std::string_view name);

// Tokens separated by spaces: PITCH:BEATS, a chord as C4+E4+G4:2, a rest as r:1; a missing
// ":BEATS" means one beat, and "|" marks a bar for the reader only.
std::vector<NoteEvent> parseMelody(std::string_view text);

}  // namespace md::synth
