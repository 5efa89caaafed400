#include "sound_set.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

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

}  // namespace

SoundSet gatherSounds(const std::vector<SoundEntry>& catalogue, const std::vector<fs::path>& dirs) {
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
      set.sounds.push_back({sound.asset, fs::absolute(files.front()), info.seconds()});
    } catch (const WavError& e) {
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

void writeManifest(const fs::path& file, const std::vector<SoundAsset>& sounds) {
  const fs::path folder = fs::weakly_canonical(fs::absolute(file).parent_path());
  auto list = nlohmann::json::array();
  for (const auto& s : sounds) {
    list.push_back(
        {{"name", s.name},
         {"file", fs::weakly_canonical(s.file).lexically_relative(folder).generic_string()},
         {"seconds", s.seconds}});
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
