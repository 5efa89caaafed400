#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/common/errors.h"
#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

TEST(StartUp, TheIntroRunsThreeAndAHalfSecondsWithTheMenuSongThenTheMainMenu) {
  StoryWorld w;
  EXPECT_EQ(w.h.screen(), "Intro");
  w.h.frame();
  EXPECT_EQ(w.count("MenuSong"), 1);  // from the first second of the intro
  std::vector<std::string> shown{w.h.screen()};
  for (int f = 0; f < 4 * 60; ++f) {
    w.h.frame();
    if (w.h.screen() != shown.back()) shown.push_back(w.h.screen());
    if (w.h.screen() == "Between") {
      EXPECT_NEAR(w.rt.now(), 3.5, 1.5 / 60);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Intro", "Between", "MainMenu"}));
  EXPECT_EQ(w.count("MenuSong"), 1);  // the menu's entry lets it play on
}

// With the screens checked while the intro shows, the intro comes at once; a scene missing since
// the build still stops the program, naming its file, before the main menu.
TEST(StartUp, ScreensCheckedDuringTheIntroStillStopAMissingSceneBeforeTheMenu) {
  namespace fs = std::filesystem;
  for (const std::string missing : {"", "Page1400.json"}) {
    SCOPED_TRACE(missing);
    const fs::path dir = fs::temp_directory_path() / ("shell_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(MD_ASSET_DIR "/scenes", dir, fs::copy_options::recursive);
    if (!missing.empty()) fs::remove(dir / missing);
    SimAudio audio{test::catalogueManifest()};
    Runtime rt{audio, 11};
    MemoryStore store;
    DrawingLibrary drawings{std::vector<fs::path>{MD_ASSET_DIR "/art", MD_GENERATED_DIR "/art"}};
    StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
    SceneLoader scenes{dir, drawings, [&](std::string_view key) { return texts.find(key); }};
    std::ostringstream trace;
    Game game{rt, store, scenes, trace};
    Harness h{rt, store, game};
    game.start(Game::ScreenCheck::DuringIntro);
    EXPECT_EQ(h.screen(), "Intro");
    try {
      h.untilScreen("MainMenu", 5);
      EXPECT_TRUE(missing.empty()) << "no error";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
      EXPECT_FALSE(missing.empty()) << e.what();
      EXPECT_EQ(h.screen(), "Intro");
    }
    fs::remove_all(dir);
  }
}

TEST(StartUp, AnEmptyStoreGetsItsDefaultsOnceAndAFullOneKeepsItsValues) {
  StoryWorld fresh;
  const std::pair<const char*, int> defaults[] = {{"My_CurrentLocation", 0},
                                                  {"My_CurrentPage", 0},
                                                  {"My_ShirtCount", 1},
                                                  {"My_ShirtSelection", 1},
                                                  {"My_LostPoster", 0}};
  for (const auto& [key, value] : defaults) EXPECT_EQ(fresh.store.get(key), value) << key;

  MemoryStore kept;
  kept.set("My_CurrentPage", 700);
  kept.set("My_ShirtCount", 12);
  StoryWorld second(std::move(kept));
  EXPECT_EQ(second.store.get("My_CurrentPage"), 700);
  EXPECT_EQ(second.store.get("My_ShirtCount"), 12);
  EXPECT_EQ(second.store.get("My_ShirtSelection"), std::nullopt);  // no default over held data
}

TEST(ProgressStores, RaisingACounterWritesItAndOneTraceLine) {
  StoryWorld w;
  w.store.set("My_ShirtCount", 29);
  w.game.store().addVal("My_ShirtCount");
  EXPECT_EQ(w.store.get("My_ShirtCount"), 30);
  EXPECT_EQ(w.trace.str(), "My_ShirtCount increased \n");
}

TEST(PageCodes, MapToTheirScreens) {
  const std::pair<int, const char*> cases[] = {
      {0, "Page5"},       {5, "Page5"},       {1, "Page1"},       {2, "Page2"},
      {6, "Page6"},       {7, "Page7"},       {100, "Page100"},   {2800, "Page2800"},
      {2900, "Page2900"}, {3000, "Page3000"}, {3200, "Page3200"}, {3, ""},
      {300, ""},          {-1, ""},           {4000, ""}};
  for (const auto& [code, label] : cases) EXPECT_EQ(pageLabel(code), label) << code;
}

TEST(Returns, TheMainMenuIsRebuiltWithItsSongFromTheStart) {
  StoryWorld w;
  w.toMainMenu();
  w.h.wait(1);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  EXPECT_EQ(w.h.playing(), "-");
  EXPECT_EQ(w.h.var("My_MusicPlaying"), 0);
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.h.playing(), "MenuSong:1.00");
  EXPECT_EQ(w.h.var("My_ComeBack"), 0);
}

TEST(Returns, TwoDeactivationsThenOneActivationRebuildOnce) {
  StoryWorld w;
  w.toMainMenu();
  w.h.deactivate();
  w.h.deactivate();
  w.h.frame();
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("MenuSong"), 1);
  w.h.activate();  // no deactivation before it: nothing new
  w.h.frame();
  EXPECT_EQ(w.count("MenuSong"), 1);
  EXPECT_EQ(w.h.var("My_ComeBack"), 0);
}

TEST(Returns, AnActivationAtLaunchChangesNothing) {
  StoryWorld w;
  w.h.activate();
  w.h.wait(1);
  EXPECT_EQ(w.h.screen(), "Intro");
}

TEST(Returns, DuringTheIntroEndOnTheMainMenu) {
  StoryWorld w;
  w.h.wait(1);
  w.h.deactivate();
  w.h.wait(5);
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
}

TEST(Returns, AStoredPageOutsideTheTableOrNotThereShowsTheMainMenu) {
  // A page code nothing maps, or a page not there to show, would leave a blank screen.
  for (int code : {300, 2900}) {
    StoryWorld w;
    w.toMainMenu();
    w.store.set("My_CurrentPage", code);
    w.game.state().My_ComeBackMenu = 100;
    w.h.deactivate();
    w.h.frame();
    w.h.activate();
    w.h.frame();
    EXPECT_EQ(w.h.screen(), "MainMenu") << code;
  }
}

struct Music : ::testing::Test {
  StoryWorld w;
  Sounds& s = w.game.sounds();
  void SetUp() override { w.toMainMenu(); }
};

TEST_F(Music, TheStopAfterAFadeStopsTheSongThatFadedNotTheOneThatFollowed) {
  s.fadeOut(Sounds::Channel::Music, 3.5, &Sounds::KillMusic);  // Play on the menu
  w.h.wait(2);
  s.CheckMapMusic();  // the board, resumed
  w.h.wait(2);
  EXPECT_EQ(w.h.playing().find("MenuSong"), std::string::npos);
  EXPECT_EQ(w.count("MapLoop"), 1);
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 1);
  // With the channel unchanged the stop acts as ever.
  s.fadeOut(Sounds::Channel::Music, 1, &Sounds::KillMapMusic);
  w.h.wait(1.1);
  EXPECT_EQ(w.count("MapLoop"), 0);
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 0);
}

TEST_F(Music, ASongAlreadyPlayingIsNotStartedAgain) {
  s.CheckIntroMusic();
  EXPECT_EQ(w.count("MenuSong"), 1);
  s.KillMusic();
  s.CheckMapMusic();
  s.CheckMapMusic();
  EXPECT_EQ(w.count("MapLoop"), 1);
  EXPECT_EQ(w.count("MenuSong"), 0);
}

TEST_F(Music, TheHandOverFadesTheMapLoopThenStartsTheMenuSong) {
  s.KillMusic();
  s.CheckMapMusic();
  s.handOverToMenuSong();
  EXPECT_EQ(w.h.var("My_MusicPlaying"), 1);
  w.h.wait(0.5);
  EXPECT_EQ(w.count("MenuSong"), 0);
  w.h.wait(0.55);
  EXPECT_EQ(w.h.playing(), "MenuSong:1.00");
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 0);
}

TEST_F(Music, ADeactivationDuringTheHandOverCancelsItsFollowUp) {
  s.KillMusic();
  s.CheckMapMusic();
  s.handOverToMenuSong();
  w.h.wait(0.5);
  w.h.deactivate();
  w.h.wait(2);
  EXPECT_EQ(w.h.playing(), "-");  // KillMapMusicforMainMenu never ran
  EXPECT_EQ(w.h.var("My_MusicPlaying"), 0);
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 0);
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.playing(), "MenuSong:1.00");
}

TEST_F(Music, AReplayCrossFadeLeavesOlderPlaysFading) {
  s.foreground("NarrationWhichShirt");
  w.h.wait(0.2);
  for (int i = 0; i < 2; ++i) {
    s.fadeOut(Sounds::Channel::Menu, 0.75);
    s.foreground("NarrationWhichShirt");
    w.h.wait(0.1);
  }
  EXPECT_EQ(w.count("Nar_WhichShirt"), 3);
  w.h.wait(0.75);
  const auto plays = w.audio.playing();
  ASSERT_EQ(w.count("Nar_WhichShirt"), 3);  // faded, not stopped
  int silent = 0;
  for (const auto& p : plays) silent += p.asset == "Nar_WhichShirt" && p.volume == 0;
  EXPECT_EQ(silent, 2);
  EXPECT_EQ(w.audio.volume(s.held(Sounds::Channel::Menu)), 1);
}

// The screens whose art a device makes ready while one rests: where its next arrow leads, the
// stored page, and the screens every visit passes through; never the screen shown.
TEST(ScreensAhead, NearestFirstAndNeverTheScreenShown) {
  const struct {
    std::int64_t storedPage;
    const char* shown;
    std::vector<std::string> ahead;
  } cases[] = {
      {0, "MainMenu", {"Page5", "FindPlace", "Page1"}},
      {500, "MainMenu", {"FindPlace", "Page500", "Page1"}},  // where Play leads first
      {5, "Page5", {"Page6", "FindPlace", "Page1", "MainMenu"}},
      {700, "Page700", {"Page1", "FindPlace", "MainMenu"}},
      // The board keeps its own code until Dorran lands, and the landing's page comes first.
      {700, "Page1", {"FindPlace", "MainMenu"}},
      {99999, "FindPlace", {"Page1", "MainMenu"}},  // a code outside the table names no page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" with page ") + std::to_string(c.storedPage));
    MemoryStore store;
    store.set("My_CurrentPage", c.storedPage);
    StoryWorld w(std::move(store));
    w.toMainMenu();
    w.game.router().show(c.shown);
    w.h.frame();
    ASSERT_EQ(w.h.screen(), c.shown);
    EXPECT_EQ(w.game.screensAhead(), c.ahead);
    if (std::string(c.shown) == "Page1") {
      w.store.set("My_CurrentPage", 1000);
      EXPECT_EQ(w.game.screensAhead()[0], "Page1000");
    }
    for (const auto& label : c.ahead) EXPECT_NE(w.game.router().drawingOf(label), nullptr) << label;
  }
}

}  // namespace
}  // namespace md
