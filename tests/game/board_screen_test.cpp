#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

MemoryStore onSquare(int square, int page = 1) {
  MemoryStore s;
  s.set("My_CurrentLocation", square);
  s.set("My_CurrentPage", page);
  s.set("My_ShirtCount", 1);
  s.set("My_ShirtSelection", 1);
  s.set("My_LostPoster", 0);
  return s;
}

struct Turn : ::testing::Test {
  std::unique_ptr<test::StoryWorld> w;
  void open(int square, int firstRun = 0) {
    w = std::make_unique<test::StoryWorld>(onSquare(square));
    w->toMainMenu();
    w->game.sounds().KillMusic();  // as Play's fade would have by now
    w->game.state().My_FirstRun = firstRun;
    w->game.router().show("Page1");
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
  // Taps the spinner forward and swipes the given zone with the given draw queued.
  void spinTo(double draw, const char* zone = "SpinnerSwipe", int direction = 1) {
    w->h.tap("Activate");
    w->h.wait(0.6);
    w->h.queueRandom(draw);
    w->h.swipe(zone, direction);
    w->h.frame();
  }
  void untilScreen(const std::string& label) { w->h.untilScreen(label, 30); }
};

TEST_F(Turn, TheEntryStoresTheBoardAndPlacesDorran) {
  open(12);
  EXPECT_EQ(w->h.screen(), "Page1");
  EXPECT_EQ(w->store.get("My_CurrentPage"), 1);
  EXPECT_EQ(w->h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(get("MapBoy", "x"), 747);
  EXPECT_EQ(get("MapBoy", "scaleX"), -1);
  EXPECT_EQ(get("MapBoy.MyShirt", "frame"), 31);
  EXPECT_EQ(w->count("MapLoop"), 1);
  EXPECT_EQ(w->count("Nar_SpinAgain"), 1);
  EXPECT_EQ(get("FirstRun", "visible"), 0);
}

TEST_F(Turn, FromTheStartAOneSlidesDownAndLandsOnTheBucketPage) {
  open(0, 1);
  EXPECT_EQ(w->count("Nar_SpinAgainFirstRun"), 1);
  EXPECT_EQ(get("FirstRun", "visible"), 1);
  spinTo(0.0);  // floor(0 * 7) + 1 = 1
  w->h.wait(3.1);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), 1080 + 51);
  EXPECT_EQ(w->count("Say1"), 1);
  untilScreen("Page100");
  EXPECT_EQ(w->store.get("My_CurrentLocation"), 1);
  EXPECT_EQ(w->store.get("My_CurrentPage"), 100);
  EXPECT_EQ(w->h.var("My_RemainingMoves"), 0);
}

TEST_F(Turn, TheLowerZoneTurnsTheOtherWayForTheSameFinger) {
  open(3);
  spinTo(0.3, "SpinnerSwipe2", 1);  // floor(0.3 * 8) + 1 = 3
  w->h.wait(3.1);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), -1080 + 154);
}

TEST_F(Turn, ASwipeWithNoSidewaysDirectionStartsNothing) {
  open(3);
  spinTo(0.5, "SpinnerSwipe", 0);
  w->h.wait(1);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), 0);
  w->h.queueRandom(0.5);
  w->h.swipe("SpinnerSwipe", -1);  // the zones stayed armed
  w->h.wait(3.1);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), -1080 + 206);
}

TEST_F(Turn, TheBonusLetsTheChildPickAnyNumber) {
  open(20);
  spinTo(0.99);  // 7: the bonus
  w->h.wait(3.1);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), 1080);
  EXPECT_EQ(get("BigSpinner.Bonus5", "visible"), 1);
  EXPECT_EQ(get("BigSpinner.Face", "frame"), 3);
  w->h.tap("BigSpinner.Bonus5");
  w->h.wait(0.6);
  EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), -103);
  EXPECT_EQ(get("BigSpinner.Bonus5", "visible"), 0);
  EXPECT_EQ(w->h.var("My_RemainingMoves"), 5);
  EXPECT_EQ(w->count("Say5"), 1);
}

TEST_F(Turn, RoutesCarryDorranOnAndStoreWhereTheyEnd) {
  struct Case {
    int from;
    double draw;  // upper zone: floor(draw * 7) + 1
    int location;
    int page;
  };
  const Case cases[] = {
      {0, 0.15, 5, 500},      // 2: the wagon ride
      {0, 0.75, 11, 1100},    // 6: the alley
      {8, 0.0, 8, 800},       // 1 onto 9: the tractor pushes back
      {14, 0.0, 4, 400},      // 1 onto 15: the bridge breaks
      {24, 0.0, 18, 1800},    // 1 onto 25: the log slide
      {28, 0.0, 28, 2800},    // 1 onto 29: the skateboard
      {27, 0.75, 30, 3000},   // 6 from 27: the gate ends every move
  };
  for (const Case& c : cases) {
    open(c.from);
    spinTo(c.draw);
    w->h.wait(3.2);
    for (int i = 0; i < 30 * 60 && w->h.playing().find("Chimes") == std::string::npos; ++i) {
      w->h.frame();
    }
    EXPECT_EQ(w->store.get("My_CurrentLocation"), c.location) << c.from;
    EXPECT_EQ(w->store.get("My_CurrentPage"), c.page) << c.from;
  }
}

TEST_F(Turn, TheBackButtonLeavesAtAnyMomentAndNoMoveFollows) {
  open(1);
  spinTo(0.0);
  w->h.wait(3.3);  // during the count's narration
  w->h.tap("BackButton");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  w->h.wait(6);
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(w->store.get("My_CurrentLocation"), 1);
  EXPECT_EQ(w->count("MenuSong"), 1);
}

}  // namespace
}  // namespace md
