#include "platform/audio/sound_manifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/common/errors.h"

namespace md {

SoundManifest::SoundManifest(std::vector<SoundAsset> assets) : assets_(std::move(assets)) {}

SoundManifest SoundManifest::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw AssetError("sound manifest " + file.string() + ": cannot be read");
  std::vector<SoundAsset> assets;
  try {
    const auto json = nlohmann::json::parse(in);
    for (const auto& entry : json.at("sounds")) {
      SoundAsset asset;
      asset.name = entry.at("name").get<std::string>();
      asset.file = file.parent_path() / entry.at("file").get<std::string>();
      asset.seconds = entry.at("seconds").get<double>();
      if (!(asset.seconds >= 0)) {
        throw AssetError("sound manifest " + file.string() + ": " + asset.name + " has a negative length");
      }
      assets.push_back(std::move(asset));
    }
  } catch (const nlohmann::json::exception& e) {
    throw AssetError("sound manifest " + file.string() + ": " + e.what());
  }
  return SoundManifest(std::move(assets));
}

const SoundAsset* SoundManifest::find(std::string_view name) const {
  for (const auto& asset : assets_) {
    if (asset.name == name) return &asset;
  }
  return nullptr;
}

}  // namespace md
