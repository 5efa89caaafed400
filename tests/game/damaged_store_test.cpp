#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/sqlite_store.h"
#include "story_world.h"

namespace md {
namespace {

// A progress file that cannot be read: the child starts a new story, and nothing stops.
TEST(DamagedProgress, IsSetAsideAndAFreshStoryBegins) {
  const auto dir = std::filesystem::temp_directory_path() / ("md-damaged-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "MibbetDorranFile3.sqlite";
  std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
  {
    SqliteStore store(file);
    EXPECT_TRUE(store.setAside());
    SimAudio audio(test::catalogueManifest());
    Runtime rt(audio, 1);
    DrawingLibrary drawings(
        std::vector<std::filesystem::path>{MD_ASSET_DIR "/art", MD_GENERATED_DIR "/art"});
    const StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
    SceneLoader scenes(MD_ASSET_DIR "/scenes", drawings,
                       [&](std::string_view key) { return texts.find(key); });
    std::ostringstream trace;
    Game game(rt, store, scenes, trace);
    game.start();
    Harness h(rt, store, game);
    h.untilScreen("MainMenu", 5);
    EXPECT_EQ(store.get("My_CurrentPage"), 0);
    EXPECT_EQ(store.get("My_ShirtCount"), 1);
    EXPECT_EQ(h.get("StartOver", "visible"), 0);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace md
