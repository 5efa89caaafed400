// The device program: the game in a real window, with real touch, mouse and sound.
#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/single_copy.h"
#include "platform/audio/mixer_audio.h"
#include "platform/common/errors.h"
#include "platform/common/heap.h"
#include "platform/common/moved_store.h"
#include "platform/common/paths.h"
#include "platform/display/art_cache.h"
#include "platform/display/device_window.h"
#include "platform/display/renderer.h"
#include "platform/store/sqlite_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"

namespace {

constexpr const char* kStoreFile = "MibbetDorranFile3.sqlite";

// The user's data folder for the program, where the progress is kept (~/.local/share/MibbetDorran).
std::filesystem::path progressFolder() {
  char* base = SDL_GetPrefPath("", "MibbetDorran");
  std::filesystem::path dir = base ? base : ".";
  SDL_free(base);
  return dir;
}

// Older versions kept the store one folder deeper, in MibbetDorran/MibbetDorran.
std::filesystem::path storeFile(const std::filesystem::path& folder) {
  const md::StoreMove move = md::moveStoreOver(folder / "MibbetDorran", folder, kStoreFile);
  if (!move.problem.empty()) std::cerr << "mibbet-dorran: " << move.problem << "\n";
  return move.folder / kStoreFile;
}

md::DeviceWindow::Options windowOptions(const md::CommandLine& line) {
  md::DeviceWindow::Options o;
  o.fullscreen = !line.window;
  o.className = "mibbet-dorran";  // the StartupWMClass of the desktop entry
  o.icon = md::assetDir() / "art" / "icon" / "mibbet-dorran.svg";
  return o;
}

// The message in lines short enough for a message box, which shows each line as it is.
std::string wrapped(const std::string& message) {
  constexpr std::size_t kWidth = 72;
  std::string out, line;
  std::istringstream words(message);
  for (std::string word; words >> word;) {
    while (word.size() > kWidth) {
      if (!line.empty()) out += line + "\n";
      out += word.substr(0, kWidth) + "\n";
      line.clear();
      word.erase(0, kWidth);
    }
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line;
}

}  // namespace

int main(int argc, char** argv) {
  md::useOneHeap();
  md::mapLargeBlocksApart();
  const md::CommandLine line = md::parseCommandLine(argc, argv);
  if (const auto status = md::answerCommandLine(line, std::cout, std::cerr)) return *status;
  bool displayReady = false;  // without a display there is no box to show a message in
  try {
    md::DeviceWindow::requireDisplay();  // before SDL's video, which would fall back unseen
    // Video is held here as well as by the window, so that the message box below can still be
    // shown once the window has gone with the failed start.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) {
      throw std::runtime_error("cannot open the display " + md::DeviceWindow::displayName() + " (" +
                               SDL_GetError() + ")");
    }
    displayReady = md::DeviceWindow::displayVisible();
    const std::filesystem::path folder = progressFolder();
    const md::SingleCopy copy((folder / kStoreFile).replace_extension(".lock"),
                              md::DeviceWindow::requestRaise);
    if (copy.start() == md::SingleCopy::Start::BroughtForward) {
      std::cerr << "mibbet-dorran: the game is already running; it has been brought forward\n";
      SDL_Quit();
      return 1;
    }
    md::DeviceWindow window(windowOptions(line));
    // Where one copy at a time cannot be ensured, the child still plays: on what is stored, but
    // keeping nothing, so that two copies never write one story over each other.
    const auto store =
        copy.start() == md::SingleCopy::Start::Alone
            ? std::make_unique<md::SqliteStore>(storeFile(folder), md::ProgressStore::salvage)
            : std::make_unique<md::SqliteStore>(
                  storeFile(folder),
                  md::SqliteStore::ReadOnly{"one copy of the game at a time cannot be ensured (" +
                                            copy.problem() + ")"},
                  md::ProgressStore::salvage);
    md::GameAssets assets;
    if (!assets.soundsMissing.empty())
      std::cerr << "mibbet-dorran: " << assets.soundsMissing << "\n";
    md::MixerAudio audio(assets.sounds);
    audio.wakeOnEnd(&md::DeviceWindow::wake);
    md::Runtime rt(audio);
    md::Game game(rt, *store, assets.scenes);
    game.start(md::Game::ScreenCheck::DuringIntro);

    md::ArtCache art(window.renderer());
    md::Renderer renderer(art);
    renderer.setResampleMoving(true);
    renderer.setRedrawChangesOnly(true);
    renderer.afterArtLetGo(md::returnFreedMemory);
    window.run(
        rt,
        [&] {
          renderer.drawFrame(rt.stage(), window.pictureLost());
          window.presentOnly(renderer.paintedPart());
        },
        [&] { return renderer.newPicture(rt.stage()); },
        [&] { return renderer.changed(rt.stage()); });
  } catch (const std::exception& e) {
    // Shown to whoever started the program; a child never meets it.
    std::cerr << "mibbet-dorran: " << e.what() << "\n";
    if (displayReady && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Mibbet & Dorran",
                                                 wrapped(e.what()).c_str(), nullptr) != 0) {
      std::cerr << "mibbet-dorran: the message could not be shown (" << SDL_GetError() << ")\n";
    }
    SDL_Quit();
    return 1;
  }
  SDL_Quit();
  return 0;
}
