// md-manifest OUT_MANIFEST DIR...: checks that every sound of the story has a WAV file in one of
// the folders and writes the manifest of their files and lengths that the programs load.
#include <filesystem>
#include <iostream>
#include <sstream>

#include "assets/sound_catalogue.h"
#include "sound_set.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::cerr << "usage: md-manifest OUT_MANIFEST DIR...\n";
    return 2;
  }
  const fs::path out = argv[1];
  const std::vector<fs::path> dirs(argv + 2, argv + argc);
  try {
    const auto set = md::tools::gatherSounds(md::soundCatalogue(), dirs);
    for (const auto& file : set.uncatalogued) {
      std::cerr << "md-manifest: " << file << ": not a sound of the catalogue, left out\n";
    }
    md::tools::writeManifest(out, set.sounds);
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
