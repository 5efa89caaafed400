#include "platform/audio/sound_manifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/common/errors.h"

namespace md {
namespace {

// Words in the order they are spoken, each starting before it ends and said within the sound.
std::vector<TimedWord> timedWords(const nlohmann::json& list, const SoundAsset& asset,
                                  const std::filesystem::path& file) {
  std::vector<TimedWord> words;
  for (const auto& pair : list) {
    TimedWord w;
    try {
      w = {pair.at(0).get<double>(), pair.at(1).get<double>()};
    } catch (const nlohmann::json::exception& e) {
      throw AssetError("sound manifest " + file.string() + ": " + asset.name + ": word " +
                       std::to_string(words.size() + 1) + ": " + e.what());
    }
    const double before = words.empty() ? 0 : words.back().start;
    if (!(w.start >= before && w.start < w.end && w.end <= asset.seconds)) {
      throw AssetError("sound manifest " + file.string() + ": " + asset.name + ": word " +
                       std::to_string(words.size() + 1) + " is not timed within the sound");
    }
    words.push_back(w);
  }
  return words;
}

}  // namespace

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
        throw AssetError("sound manifest " + file.string() + ": " + asset.name +
                         " has a negative length");
      }
      if (entry.contains("words")) asset.words = timedWords(entry.at("words"), asset, file);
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
