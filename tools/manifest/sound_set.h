#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/sound_catalogue.h"
#include "platform/audio/sound_manifest.h"

namespace md::tools {

// The sounds could not be gathered; each line of the message names one asset or file.
class SoundSetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SoundSet {
  std::vector<SoundAsset> sounds;         // one per asset of the catalogue, in its order
  std::vector<std::string> uncatalogued;  // WAV files whose asset the catalogue does not know
};

// Finds <Asset>.wav for every asset of `catalogue` in `dirs` and measures it. Throws
// SoundSetError naming every asset that is missing or found twice and every file it cannot read.
SoundSet gatherSounds(const std::vector<SoundEntry>& catalogue,
                      const std::vector<std::filesystem::path>& dirs);

// Writes the manifest, each file relative to the manifest's folder, replacing the old one whole.
void writeManifest(const std::filesystem::path& file, const std::vector<SoundAsset>& sounds);

}  // namespace md::tools
