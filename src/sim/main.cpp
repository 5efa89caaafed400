// The headless simulator: runs the whole program from start-up on a virtual clock, driven by a
// script on standard input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "platform/audio/mixer_check.h"
#include "platform/audio/sim_audio.h"
#include "platform/common/errors.h"
#include "platform/harness/harness.h"
#include "platform/store/sqlite_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"
#include "sim/shot.h"

namespace {

struct Options {
  std::optional<std::filesystem::path> store;
  std::optional<std::uint64_t> seed;
};

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "mibbet-dorran-sim: " << why << "\n"
            << "usage: mibbet-dorran-sim [--store FILE] [--seed N] < script\n";
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--store" || a == "--seed") && i + 1 >= argc) usage(a + " needs a value");
    if (a == "--store") {
      o.store = argv[++i];
      // The store's own folder is made for the device program; a simulator pointed at a folder
      // that is not there was most likely given a mistyped path.
      const auto folder = std::filesystem::absolute(*o.store).parent_path();
      std::error_code ec;
      if (!std::filesystem::is_directory(folder, ec)) {
        usage("--store " + o.store->string() + ": there is no folder " + folder.string());
      }
    } else if (a == "--seed") {
      const std::string v = argv[++i];
      try {
        size_t used = 0;
        if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) {
          throw std::invalid_argument(v);
        }
        o.seed = std::stoull(v, &used);
        if (used != v.size()) throw std::invalid_argument(v);
      } catch (const std::exception&) {
        usage("--seed needs a whole number, not " + v);
      }
    } else {
      usage("unknown argument " + a);
    }
  }
  return o;
}

// A store in a temporary file, removed with everything beside it at exit.
struct TempStore {
  std::filesystem::path dir;
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibbet-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    dir = pattern;
  }
  ~TempStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  try {
    std::optional<TempStore> temp;
    std::filesystem::path storeFile;
    if (options.store) {
      storeFile = *options.store;
    } else {
      temp.emplace();
      storeFile = temp->dir / "MibbetDorranFile3.sqlite";
    }
    md::SqliteStore store(storeFile, md::ProgressStore::salvage);
    md::GameAssets assets;
    if (!assets.soundsMissing.empty())
      std::cerr << "mibbet-dorran: " << assets.soundsMissing << "\n";
    // The device program finds these as it loads its sounds; a script run here meets the same
    // silence in the same places.
    for (const auto& sound : assets.sounds.assets()) {
      if (const auto why = md::soundFileProblem(sound)) {
        std::cerr << md::silentSoundLine(sound, *why) << "\n";
      }
    }
    md::SimAudio audio(assets.sounds);
    md::Runtime rt(audio, options.seed.value_or(std::random_device{}()));
    md::Game game(rt, store, assets.scenes);
    game.start();

    md::Harness harness(rt, store, game);
    harness.setShot([&](const std::filesystem::path& file) { md::writeShot(rt.stage(), file); });
    bool ok = true;
    for (std::string line; std::getline(std::cin, line);) {
      ok = harness.execute(line, std::cout) && ok;
    }
    return ok ? 0 : 1;
  } catch (const md::AssetError& e) {
    // The line the device program writes for the same fault.
    std::cerr << "mibbet-dorran: " << e.what() << "\n";
    return 1;
  }
}
