#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace md {

// When the voice says one word of its text, in seconds from the start of the recording.
struct TimedWord {
  double start = 0;
  double end = 0;
};

struct SoundAsset {
  std::string name;
  std::filesystem::path file;    // absolute, resolved against the manifest's folder
  double seconds = 0;            // the length of one play through
  std::vector<TimedWord> words;  // a narration's words as they are spoken, in order
};

// The list of sound assets the build wrote: name, file, length. A JSON file of the form
//   {"sounds": [{"name": "Chimes", "file": "mp3/Chimes.mp3", "seconds": 1.25}, ...]}
// with files relative to the manifest's folder. A narration also lists when each of its words
// is spoken: "words": [[0.18, 0.57], [0.57, 0.77], ...].
class SoundManifest {
 public:
  SoundManifest() = default;
  explicit SoundManifest(std::vector<SoundAsset> assets);
  // Throws AssetError naming the file when it is missing or malformed.
  static SoundManifest load(const std::filesystem::path& file);

  const SoundAsset* find(std::string_view name) const;
  const std::vector<SoundAsset>& assets() const { return assets_; }

 private:
  std::vector<SoundAsset> assets_;
};

}  // namespace md
