#pragma once

#include <functional>
#include <sstream>

#include "assets/sound_catalogue.h"
#include "assets/story_texts.h"
#include "platform/audio/sim_audio.h"
#include "platform/harness/harness.h"
#include "platform/store/memory_store.h"
#include "shell/game.h"

namespace md::test {

// Every sound of the catalogue with a length fit for tests: narrations 2 s, the chime 1.5 s.
// The sounds as the build made them: their real lengths, and the voice's timed words.
inline SoundManifest builtManifest() {
  return SoundManifest::load(MD_GENERATED_DIR "/sounds/manifest.json");
}

inline SoundManifest catalogueManifest() {
  std::vector<SoundAsset> assets;
  for (const auto& s : soundCatalogue()) {
    double seconds = s.kind == SoundKind::Narration ? 2 : s.kind == SoundKind::Music ? 30 : 0.5;
    if (s.asset == "AudioBlank") seconds = 0.1;
    if (s.asset == "Chimes") seconds = 1.5;
    assets.push_back({s.asset, s.asset + ".wav", seconds, {}});
  }
  return SoundManifest(std::move(assets));
}

// The whole program, headless, on the real scenes and art, driven as the simulator does.
struct StoryWorld {
  explicit StoryWorld(MemoryStore initial = {}, SoundManifest sounds = catalogueManifest())
      : audio(std::move(sounds)), store(std::move(initial)) {
    game.start();
  }

  SimAudio audio;
  Runtime rt{audio, 11};
  MemoryStore store;
  DrawingLibrary drawings{
      std::vector<std::filesystem::path>{MD_ASSET_DIR "/art", MD_GENERATED_DIR "/art"}};
  StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
  SceneLoader scenes{MD_ASSET_DIR "/scenes", drawings,
                     [this](std::string_view key) { return texts.find(key); }};
  std::ostringstream trace;
  Game game{rt, store, scenes, trace};
  Harness h{rt, store, game};

  // The program from its start to the main menu.
  void toMainMenu() { h.untilScreen("MainMenu", 5); }
  // From the start to `page`, quiet but for it, its narration A over and `item` held at `to`
  // for long enough that whatever the hold fades in has come.
  void holdOnPage(const std::string& page, const std::string& item, Point to) {
    toMainMenu();
    game.sounds().KillMusic();
    game.router().show(page);
    h.frame();
    h.untilQuiet("Nar_" + page + "A", 10);
    h.frame();
    h.hold(item, to);
    h.wait(0.6);
  }
  // The held touch moves from `from` to `to` in 60 even steps, a frame each, until `done`
  // holds; whether it came to hold.
  bool moveUntil(Point from, Point to, const std::function<bool()>& done) {
    for (int i = 1; i <= 60; ++i) {
      const double t = i / 60.0;
      h.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      h.frame();
      if (done()) return true;
    }
    return false;
  }
  int count(const std::string& asset) const {
    int n = 0;
    for (const auto& p : audio.playing()) n += p.asset == asset;
    return n;
  }
};

}  // namespace md::test
