#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "envelope.h"
#include "filter.h"
#include "noise.h"
#include "oscillator.h"
#include "param.h"

namespace md::synth {

// The building blocks a recipe is made of, as read from the recipe file.

struct Wobble {
  Param rate;        // Hz
  double depth = 0;  // vibrato: semitones either way; tremolo: fraction of the level
  double sharpness = 1;
};

struct FilterFx {
  FilterType type = FilterType::Lowpass;
  Param freq;
  double q = 0.707;
  double gainDb = 0;
};

struct FormantBand {
  Param freq;
  double q = 5;
  double gain = 1;
};

// Resonances in parallel: a voice's vowel.
struct FormantFx {
  std::vector<FormantBand> bands;
};

struct ReverbFx {
  double decay = 1.5;
  double size = 0.5;
  double damp = 0.4;
  double mix = 0.25;
};

struct EchoFx {
  double delay = 0.25;
  double feedback = 0.35;
  double damp = 0.3;
  double mix = 0.3;
};

// Soft saturation: grit for crunches and buzzes.
struct DriveFx {
  double amount = 2;
};

using Fx = std::variant<FilterFx, FormantFx, ReverbFx, EchoFx, DriveFx>;

struct Node;
using NodePtr = std::shared_ptr<const Node>;

struct ToneBlock {
  Wave wave = Wave::Sine;
  double width = 0.5;
  Param freq;
  std::optional<Wobble> vibrato;
  std::optional<Wobble> tremolo;
  Envelope env;
  double length = 0;
};

struct NoiseBlock {
  NoiseColor color = NoiseColor::White;
  Param density;  // clicks per second, for dust
  std::optional<Wobble> tremolo;
  Envelope env;
  double length = 0;
};

// A struck body: sine partials at ratios of a base frequency, each dying away on its own.
struct Mode {
  double ratio = 1;
  double gain = 1;
  double decay = 1;  // seconds to fall by 60 dB
};

struct ModesBlock {
  double freq = 440;
  std::vector<Mode> modes;
  double attack = 0.001;
  std::optional<double> length;  // default: until the longest mode has died
};

struct GroupBlock {
  std::vector<NodePtr> layers;
};

// One block played again and again: at given times, at a steady interval, or spread over a
// span that speeds up or slows down like an eased motion.
struct RepeatBlock {
  enum class Ease { Even, In, Out };
  NodePtr body;
  std::vector<double> times;
  int count = 0;
  double interval = 0;
  double span = 0;
  Ease ease = Ease::Even;
  double power = 2;
  double jitter = 0;       // seconds either way
  double gainJitter = 0;   // fraction either way
  double pitchJitter = 0;  // semitones either way
  double gainStep = 1;     // level of each repeat relative to the one before
  double pitchStep = 0;    // semitones from each repeat to the next
};

struct NoteEvent {
  double beat = 0;
  double beats = 1;
  std::vector<double> freqs;  // empty for a rest
};

// A tune: a voice played at the pitches and times of a melody.
struct NotesBlock {
  NodePtr voice;
  double tempo = 100;  // beats per minute
  double root = 440;   // the pitch at which the voice sounds as written
  std::vector<NoteEvent> events;
  double legato = 0;  // > 0: each note lasts this fraction of its beats
  double gainJitter = 0;
};

struct Node {
  std::uint64_t id = 0;  // position in the recipe, for seeding
  double start = 0;
  double gain = 1;
  std::vector<Fx> fx;
  std::variant<ToneBlock, NoiseBlock, ModesBlock, GroupBlock, RepeatBlock, NotesBlock> block;
};

// What a recipe's sound is brought to. Loudness is the RMS of its loudest 400 ms, as far as
// its peaks allow: how loud a listener finds a short sound, which neither its peak nor the RMS
// of its whole length tells.
struct Level {
  enum class Kind { Peak, Rms, Loudness };
  Kind kind = Kind::Loudness;
  double db = -15;
};

struct Recipe {
  std::string name;
  int channels = 1;
  std::optional<double> length;  // required for loops
  bool loop = false;
  Level level;
  NodePtr root;  // a group
};

}  // namespace md::synth
