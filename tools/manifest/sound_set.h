#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/sound_catalogue.h"
#include "assets/story_texts.h"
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
  // The voice that spoke each narration, as the record beside its recording names it.
  std::map<std::string, std::string> voices;
};

// Finds <Asset>.wav for every asset of `catalogue` in `dirs` and measures it; a narration also
// has <Asset>.words beside it, a line "START END WORD" per word the voice says, in seconds of
// the finished recording. Throws SoundSetError naming every asset that is missing or found
// twice, every file it cannot read, and every narration whose timed words do not match the
// words of its printed text in `texts`.
SoundSet gatherSounds(const std::vector<SoundEntry>& catalogue,
                      const std::vector<std::filesystem::path>& dirs, const StoryTexts& texts);

// The timed words of a words file; throws SoundSetError saying what is wrong with a line.
std::vector<TimedWord> readTimedWords(const std::filesystem::path& file);

// Writes the manifest, each file relative to the manifest's folder and each narration with the
// voice that spoke it, replacing the old one whole.
void writeManifest(const std::filesystem::path& file, const std::vector<SoundAsset>& sounds,
                   const std::map<std::string, std::string>& voices = {});

}  // namespace md::tools
