// md-manifest [--encoded MP3_DIR] OUT_MANIFEST TEXTS DIR...: checks that every sound of the story
// has a WAV file in one of the folders, and every narration the timed words of its printed text
// (TEXTS, the story's narrations file), and writes the manifest of their files, lengths and words
// that the programs load. With --encoded the manifest names each sound's MP3 file in MP3_DIR,
// checked to decode to its WAV's length, lined up with it.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "assets/sound_catalogue.h"
#include "encoded_sound.h"
#include "sound_set.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path encoded;
  if (argc > 2 && std::string(argv[1]) == "--encoded") {
    encoded = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::cerr << "usage: md-manifest [--encoded MP3_DIR] OUT_MANIFEST TEXTS DIR...\n";
    return 2;
  }
  const fs::path out = argv[1];
  const std::vector<fs::path> dirs(argv + 3, argv + argc);
  try {
    const auto texts = md::StoryTexts::load(argv[2]);
    auto set = md::tools::gatherSounds(md::soundCatalogue(), dirs, texts);
    if (!encoded.empty()) {
      std::vector<long> delays;
      md::tools::useEncoded(set.sounds, encoded, delays);
      const auto [least, most] = std::minmax_element(delays.begin(), delays.end());
      if (least != delays.end()) {
        std::cout << "md-manifest: every MP3 decodes to its recording's length, " << *least
                  << " to " << *most << " samples off it\n";
      }
    }
    for (const auto& file : set.uncatalogued) {
      std::cerr << "md-manifest: " << file << ": not a sound of the catalogue, left out\n";
    }
    md::tools::writeManifest(out, set.sounds, set.voices);
    std::cout << "md-manifest: " << set.sounds.size() << " sounds in " << out.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    // A failed build must not leave an older manifest behind for the programs to load.
    std::error_code ec;
    fs::remove(out, ec);
    std::istringstream lines(e.what());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      std::cerr << "md-manifest: " << line << "\n";
    }
    std::cerr << "md-manifest: " << count << (count == 1 ? " problem" : " problems")
              << ", no manifest written\n";
    return 1;
  }
}
