/*
 * Drives the whole game headless from a store that holds a story under way, and checks two ways
 * off the main menu: asking to start over, and resuming at the stored place. Each fixture builds a
 * fresh StoryWorld from underWay(), reaches the menu, taps one button and runs a frame. The tests
 * then move simulated time on and read screens, properties, playing sounds and the store. The
 * default manifest gives narrations a length of 2 s, and the waits here are chosen around that. A
 * tap is followed by a frame or a wait before its result is read.
 */
#include <gtest/gtest.h>

#include <map>

#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

const std::map<std::string, int> kUnderWay = {{"My_CurrentLocation", 12},
                                              {"My_CurrentPage", 1200},
                                              {"My_ShirtCount", 3},
                                              {"My_ShirtSelection", 2},
                                              {"My_LostPoster", 1}};

// Walks the keys of kUnderWay, so a key in `changes` that is not among them is dropped. The count
// comes before the lookup because operator[] would insert a 0 for a missing key.
MemoryStore underWay(std::map<std::string, int> changes = {}) {
  MemoryStore s;
  for (auto [k, v] : kUnderWay) s.set(k, changes.count(k) ? changes[k] : v);
  return s;
}

// Reads back just the keys of kUnderWay, so the result compares directly with that map. A missing
// key becomes -99, which tells an erased value from one stored as 0.
std::map<std::string, int> stored(StoryWorld& w) {
  std::map<std::string, int> now;
  for (const auto& [k, v] : kUnderWay) now[k] = static_cast<int>(w.store.get(k).value_or(-99));
  return now;
}

struct StartOver : ::testing::Test {
  std::unique_ptr<StoryWorld> w;
  void SetUp() override {
    w = std::make_unique<StoryWorld>(underWay());
    w->toMainMenu();
    w->h.tap("StartOver");
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
  // Runs to the end of the question, after which the answers begin to fade in; they are not fully
  // opaque on return.
  void answering() { w->h.untilQuiet("Nar_StartOver", 5); }
};

TEST_F(StartOver, AsksWithTheMenuSongPlayingOn) {
  EXPECT_EQ(w->h.screen(), "Page4");
  EXPECT_EQ(w->h.var("My_ComeBackMenu"), 3);
  EXPECT_EQ(w->count("Nar_StartOver"), 1);
  EXPECT_EQ(w->count("MenuSong"), 1);
  EXPECT_EQ(get("BackArrow", "visible"), 0);
}

TEST_F(StartOver, NothingAnswersBeforeTheQuestionHasBeenAsked) {
  EXPECT_EQ(get("YES", "alpha"), 0);
  for (const char* control : {"YES", "NO", "PlayNarration"}) {
    w->h.tap(control);
    w->h.frame();
    EXPECT_EQ(w->h.screen(), "Page4") << control;
    EXPECT_EQ(w->count("Nar_StartOver"), 1) << control;
  }
  // Comparing the whole map shows that the early tap on YES cleared nothing.
  EXPECT_EQ(stored(*w), kUnderWay);
}

TEST_F(StartOver, YesAndNoFadeInOnceTheQuestionEnds) {
  answering();
  // A quarter of a second lands inside the fade; 0.55 s in all is past its end.
  w->h.wait(0.25);
  EXPECT_GT(get("YES", "alpha"), 0);
  EXPECT_LT(get("NO", "alpha"), 1);
  w->h.wait(0.3);
  EXPECT_EQ(get("YES", "alpha"), 1);
  EXPECT_EQ(get("NO", "alpha"), 1);
}

TEST_F(StartOver, NoChangesNothing) {
  answering();
  w->h.tap("NO");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(stored(*w), kUnderWay);
  EXPECT_EQ(w->count("MenuSong"), 1);
  EXPECT_EQ(get("StartOver", "visible"), 1);
}

TEST_F(StartOver, YesClearsThePlaceButKeepsTheShirtsAndSinksTheSong) {
  answering();
  w->h.tap("YES");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page5");
  EXPECT_EQ(stored(*w), (std::map<std::string, int>{{"My_CurrentLocation", 0},
                                                    {"My_CurrentPage", 0},
                                                    {"My_ShirtCount", 3},
                                                    {"My_ShirtSelection", 2},
                                                    {"My_LostPoster", 0}}));
  EXPECT_EQ(w->h.var("My_FirstRun"), 1);
  EXPECT_EQ(w->h.var("My_MusicPlaying"), 0);
  EXPECT_EQ(w->count("MenuSong"), 1);  // sinking, not cut
  // The song outlives the page change and must be gone within 1.6 s.
  w->h.wait(1.6);
  EXPECT_EQ(w->count("MenuSong"), 0);
  // Back on the menu the story is new: no start-over, Play opens the first page.
  w->h.tap("BackArrow");
  w->h.untilScreen("MainMenu", 1);
  w->h.frame();
  EXPECT_EQ(get("StartOver", "visible"), 0);
  w->h.tap("Title.PlayButton");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page5");
}

TEST_F(StartOver, AReplayRestartsTheQuestionWhileTheAnswersStayActive) {
  answering();
  // Lets the fade finish first, so an alpha of 1 after the replay means the answers were not
  // hidden again.
  w->h.wait(0.6);
  w->h.tap("PlayNarration");
  w->h.wait(0.3);
  // One playing copy means the replay took the place of any earlier one instead of sounding over
  // it.
  EXPECT_EQ(w->count("Nar_StartOver"), 1);
  EXPECT_EQ(get("YES", "alpha"), 1);
  w->h.tap("NO");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
}

TEST_F(StartOver, AReturnFromTheBackgroundAsksAgain) {
  answering();
  w->h.deactivate();
  // A frame runs between leaving and returning, so the game meets the two changes one at a time.
  w->h.frame();
  w->h.activate();
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page4");
  EXPECT_EQ(get("YES", "alpha"), 0);
  // The answers had become active before the break, so this tap shows that the return locks them
  // again until the question is over.
  w->h.tap("YES");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page4");
}

struct FindPlace : ::testing::Test {
  std::unique_ptr<StoryWorld> w;
  void play(int page) {
    // Replaces the world on each call, so a test can loop over pages without one case leaving
    // state for the next. The location stays at 12, as only the page is changed.
    w = std::make_unique<StoryWorld>(underWay({{"My_CurrentPage", page}}));
    w->toMainMenu();
    w->h.tap("Title.PlayButton");
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
};

TEST_F(FindPlace, TurnsTheSpinnerWhileItsNarrationPlaysThenResumesTheStory) {
  const std::pair<int, const char*> cases[] = {
      {1, "Page1"}, {2, "Page2"}, {700, "Page700"}, {5, "Page5"}};
  for (const auto& [page, screen] : cases) {
    play(page);
    EXPECT_EQ(w->h.screen(), "FindPlace") << page;
    EXPECT_EQ(w->h.var("My_ComeBackMenu"), 4) << page;
    EXPECT_EQ(w->count("Nar_WhereWereWe"), 1) << page;
    EXPECT_EQ(get("BackArrow", "visible"), 0) << page;
    w->h.wait(1);
    const double turned = get("GiantSpinner", "rotation");
    EXPECT_GT(turned, 300) << page;
    EXPECT_LT(turned, 1080) << page;
    // This makes 1.9 s in all, just short of the 2 s narration, so the spinner must still be
    // there; the story page then has half a second to appear.
    w->h.wait(0.9);
    EXPECT_EQ(w->h.screen(), "FindPlace") << page;
    w->h.untilScreen(screen, 0.5);
    EXPECT_EQ(w->h.screen(), screen) << page;
  }
}

TEST_F(FindPlace, OnTheBoardDorranStandsOnHisStoredSquare) {
  play(1);
  w->h.untilScreen("Page1", 3);
  w->h.frame();
  EXPECT_EQ(get("MapBoy", "x"), 747);  // square 12
  EXPECT_EQ(get("MapBoy", "y"), 398);
}

TEST_F(FindPlace, TheMenuSongFadesAwayAcrossIt) {
  play(700);
  w->h.wait(1);
  EXPECT_LT(w->audio.volume(w->game.sounds().held(Sounds::Channel::Music)), 1);
  // At 3.6 s the spinner page has already given way to the story page, so the fade has to carry on
  // across that change.
  w->h.wait(2.6);
  EXPECT_EQ(w->count("MenuSong"), 0);
}

TEST_F(FindPlace, AReturnFromTheBackgroundSpinsAgainAndJumpsOnce) {
  play(700);
  w->h.wait(1);
  w->h.deactivate();
  w->h.frame();
  w->h.activate();
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "FindPlace");
  EXPECT_EQ(w->count("Nar_WhereWereWe"), 1);
  EXPECT_LT(get("GiantSpinner", "rotation"), 100);  // the turn starts again
  w->h.untilScreen("Page700", 2.5);
  w->h.frame();
  EXPECT_EQ(w->count("Nar_Page700A"), 1);
  // Longer than a whole 2 s narration, so a jump left over from the interrupted spin would have
  // shown itself by now.
  w->h.wait(3);
  EXPECT_EQ(w->h.screen(), "Page700");
}

}  // namespace
}  // namespace md
