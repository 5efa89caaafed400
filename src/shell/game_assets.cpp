#include "shell/game_assets.h"

#include <filesystem>

#include "platform/common/paths.h"

namespace md {
namespace {

SoundManifest builtSounds(std::string& missing) {
  const auto file = generatedDir() / "sounds" / "manifest.json";
  if (!std::filesystem::exists(file)) {
    missing = "no sounds were built (" + file.string() + ")";
    return {};
  }
  return SoundManifest::load(file);
}

}  // namespace

GameAssets::GameAssets()
    : texts(StoryTexts::load(assetDir() / "story" / "narrations.json")),
      drawings(std::vector<std::filesystem::path>{assetDir() / "art", generatedDir() / "art"}),
      scenes(assetDir() / "scenes", drawings,
             [this](std::string_view key) { return texts.find(key); }),
      sounds(builtSounds(soundsMissing)) {}

}  // namespace md
