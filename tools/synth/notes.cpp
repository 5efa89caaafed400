/*
 * Turns melody text into timed note events. The text is cut at white space, each token is divided
 * into pitches and a length, and every pitch is converted to a frequency. A running beat places
 * each event after the one before it. The first bad token throws, so a caller gets either the
 * whole melody or nothing.
 */
#include "notes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace md::synth {
namespace {

// Keeps empty parts: "C4+" gives "C4" and "", and the empty one is then refused as a pitch. The
// `<=` in the loop is what lets that last part through. The parts are views into `text`.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t to = std::min(text.find(by, from), text.size());
    parts.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return parts;
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

std::optional<double> noteFrequency(std::string_view name) {
  // Counted from C because that is where the octave number changes.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  // Only a small b is a flat, while the letter before it may be in either case: "bb3" is B flat.
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  int octave = 0;
  const auto [end, ec] = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  // The whole rest of the name must be the octave, so "A4x" and a bare "A#" are refused.
  if (ec != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 9) {
    return std::nullopt;
  }
  // "Bb3" gives -12 + 10 - 9 = -11 semitones, about 233.1 Hz.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

std::vector<NoteEvent> parseMelody(std::string_view text) {
  std::vector<NoteEvent> events;
  double beat = 0;
  for (std::string_view token : words(text)) {
    if (token == "|") continue;
    const std::size_t colon = token.find(':');
    // Without a colon this takes the whole token.
    const std::string_view pitches = token.substr(0, colon);
    NoteEvent e;
    e.beat = beat;
    if (colon != std::string_view::npos) {
      const std::string_view beats = token.substr(colon + 1);
      const auto [end, ec] = std::from_chars(beats.data(), beats.data() + beats.size(), e.beats);
      // Refuses leftover characters, as in "C4:2x", and lengths of zero or less.
      if (ec != std::errc() || end != beats.data() + beats.size() || !(e.beats > 0)) {
        throw MelodyError("bad length in note '" + std::string(token) + "'");
      }
    }
    // A rest still becomes an event, with no frequencies, and takes up its beats.
    if (pitches != "r") {
      for (std::string_view p : split(pitches, '+')) {
        const std::optional<double> f = noteFrequency(p);
        if (!f) throw MelodyError("unknown pitch '" + std::string(p) + "'");
        e.freqs.push_back(*f);
      }
    }
    // "C4:2 r:1 E4" starts its events at beats 0, 2 and 3.
    beat += e.beats;
    events.push_back(e);
  }
  return events;
}

}  // namespace md::synth
