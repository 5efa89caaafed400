#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "narrations.h"

namespace md::tools {

// Speaks `text` into the WAV file at the given path, and writes when each word is spoken in it
// to the second path, or throws saying why not.
using Speak = std::function<void(const std::string& text, const std::filesystem::path& wav,
                                 const std::filesystem::path& words)>;

struct VoiceBuild {
  std::filesystem::path outDir;
  std::string settings;  // how the speaker speaks, recorded beside each recording
  Speak speak;
  unsigned jobs = 1;
  std::function<void(const std::string& asset)> onSpoken;  // called one at a time
};

struct VoiceReport {
  std::vector<std::string> spoken, kept, removed;
  std::vector<std::string> failures;  // "Asset: why", one per narration that could not be spoken
};

// Writes outDir/<Asset>.wav for every narration, beside it <Asset>.words with the times of its
// words and <Asset>.txt saying what it was made from. A narration whose record matches its text and
// the settings is kept as it is; the others are spoken, `jobs` at a time. Recordings of narrations
// no longer listed are removed.
VoiceReport buildVoices(const std::vector<Narration>& narrations, const VoiceBuild& build);

// The record kept beside a recording of `text` spoken with `settings`.
std::string madeFrom(const std::string& settings, const std::string& text);

}  // namespace md::tools
