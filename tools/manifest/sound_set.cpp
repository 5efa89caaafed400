#include "sound_set.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/text_words.h"
#include "wav_file.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

const char* kindName(SoundKind kind) {
  switch (kind) {
    case SoundKind::Music:
      return "music";
    case SoundKind::Narration:
      return "narration";
    case SoundKind::Effect:
      return "effect";
  }
  return "sound";
}

std::string joined(const std::vector<fs::path>& dirs) {
  std::string s;
  for (const auto& d : dirs) s += (s.empty() ? "" : ", ") + d.string();
  return s;
}

// What is wrong with a narration's timed words, or "" when they fit its recording and its text.
std::string wordsProblem(const std::vector<TimedWord>& words, double seconds,
                         const std::string& text) {
  const std::size_t printed = printedWords(text).size();
  if (words.size() != printed) {
    return "the voice says " + std::to_string(words.size()) + " words, its printed text has " +
           std::to_string(printed) + ": \"" + text + "\"";
  }
  double before = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const TimedWord& w = words[i];
    if (!(w.start >= before && w.start < w.end && w.end <= seconds)) {
      return "word " + std::to_string(i + 1) + " is not timed in order within the recording";
    }
    before = w.start;
  }
  return "";
}

// The voice the record md-voice keeps beside a recording names on its line "voice NAME", or "".
std::string voiceOf(const fs::path& wav) {
  std::ifstream in(fs::path(wav).replace_extension(".txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("voice ", 0) == 0) return line.substr(6);
  }
  return "";
}

}  // namespace

std::vector<TimedWord> readTimedWords(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw SoundSetError(file.string() + ": cannot be read");
  std::vector<TimedWord> words;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    TimedWord w;
    std::string word;
    if (!(fields >> w.start >> w.end >> word)) {
      throw SoundSetError(file.string() + ": line " + std::to_string(number) +
                          ": not \"START END WORD\"");
    }
    words.push_back(w);
  }
  return words;
}

SoundSet gatherSounds(const std::vector<SoundEntry>& catalogue, const std::vector<fs::path>& dirs,
                      const StoryTexts& texts) {
  std::vector<std::string> problems;
  std::map<std::string, std::vector<fs::path>> found;
  for (const auto& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      problems.push_back("folder " + dir.string() + ": not found");
      continue;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".wav") found[entry.path().stem()].push_back(entry.path());
    }
  }

  SoundSet set;
  for (const auto& sound : catalogue) {
    auto it = found.find(sound.asset);
    const std::string what = "sound " + sound.asset + " (" + kindName(sound.kind) + ")";
    if (it == found.end()) {
      problems.push_back(what + ": missing, no " + sound.asset + ".wav in " + joined(dirs));
      continue;
    }
    const auto files = std::move(it->second);
    found.erase(it);
    if (files.size() > 1) {
      problems.push_back(what + ": found twice, " + joined(files));
      continue;
    }
    try {
      const auto info = readWavInfo(files.front());
      SoundAsset asset{sound.asset, fs::absolute(files.front()), info.seconds(), {}};
      if (sound.kind == SoundKind::Narration) {
        const auto text = texts.find(sound.asset);
        if (!text) throw SoundSetError("no printed text");
        asset.words = readTimedWords(fs::path(files.front()).replace_extension(".words"));
        const auto problem = wordsProblem(asset.words, asset.seconds, *text);
        if (!problem.empty()) throw SoundSetError(problem);
        if (auto voice = voiceOf(files.front()); !voice.empty()) set.voices[sound.asset] = voice;
      }
      set.sounds.push_back(std::move(asset));
    } catch (const WavError& e) {
      problems.push_back(what + ": " + e.what());
    } catch (const SoundSetError& e) {
      problems.push_back(what + ": " + e.what());
    }
  }
  if (!problems.empty()) {
    std::string message;
    for (const auto& p : problems) message += (message.empty() ? "" : "\n") + p;
    throw SoundSetError(message);
  }
  for (const auto& [asset, files] : found) set.uncatalogued.push_back(files.front().string());
  return set;
}

void writeManifest(const fs::path& file, const std::vector<SoundAsset>& sounds,
                   const std::map<std::string, std::string>& voices) {
  const fs::path folder = fs::weakly_canonical(fs::absolute(file).parent_path());
  auto list = nlohmann::json::array();
  for (const auto& s : sounds) {
    list.push_back(
        {{"name", s.name},
         {"file", fs::weakly_canonical(s.file).lexically_relative(folder).generic_string()},
         {"seconds", s.seconds}});
    if (!s.words.empty()) {
      auto words = nlohmann::json::array();
      for (const auto& w : s.words) words.push_back({w.start, w.end});
      list.back()["words"] = words;
    }
    if (const auto voice = voices.find(s.name); voice != voices.end()) {
      list.back()["voice"] = voice->second;
    }
  }
  fs::create_directories(folder);
  const fs::path partial = fs::path(file).concat(".partial");
  {
    std::ofstream out(partial);
    out << nlohmann::json{{"sounds", list}}.dump(2) << "\n";
    if (!out.flush()) throw SoundSetError("manifest " + partial.string() + ": cannot be written");
  }
  fs::rename(partial, file);
}

}  // namespace md::tools
