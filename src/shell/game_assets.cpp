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
    : drawings(std::vector<std::filesystem::path>{assetDir() / "art", generatedDir() / "art"}),
      scenes(assetDir() / "scenes", drawings),
      sounds(builtSounds(soundsMissing)) {}

}  // namespace md
