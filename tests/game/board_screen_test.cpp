#include <gtest/gtest.h>

#include <cmath>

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

TEST_F(Turn, EachMoveStoresWhereItEndsAndOpensThatPageAfterTheChime) {
  struct Case {
    int from;
    double draw;  // upper zone: floor(draw * 7) + 1
    int location;
    int page;
    Point standsAt;  // when the chime starts
    double scaleX;
  };
  const Case cases[] = {
      {0, 0.0, 1, 100, {256, 645}, 1},      // 1: down the slide onto square 1
      {0, 0.15, 5, 500, {666, 615}, 1},     // 2: the wagon ride to 5
      {0, 0.75, 11, 1100, {848, 418}, 1},   // 6: the alley to 11, still facing right
      {1, 0.0, 5, 500, {666, 615}, 1},      // 1 onto 2: the wagon from square 1
      {8, 0.0, 8, 800, {976, 638}, 1},      // 1 onto 9: the tractor pushes back
      {14, 0.0, 4, 400, {574, 682}, -1},    // 1 onto 15: the bridge breaks, still facing left
      {24, 0.0, 18, 1800, {395, 345}, -1},  // 1 onto 25: the log slide
      {28, 0.0, 28, 2800, {770, 298}, 1},   // 1 onto 29: the skateboard back
      {27, 0.75, 30, 3000, {952, 218}, 1},  // 6 from 27: the gate ends every move
      {23, 0.0, 24, 2400, {419, 140}, 1},   // landing on 24 stops short of the boards
  };
  for (const Case& c : cases) {
    open(c.from);
    spinTo(c.draw);
    w->h.wait(3.2);
    for (int i = 0; i < 30 * 60 && w->count("Chimes") == 0; ++i) w->h.frame();
    EXPECT_EQ(w->store.get("My_CurrentLocation"), c.location) << c.from;
    EXPECT_EQ(w->store.get("My_CurrentPage"), c.page) << c.from;
    EXPECT_NEAR(get("MapBoy", "x"), c.standsAt.x, 0.01) << c.from;
    EXPECT_NEAR(get("MapBoy", "y"), c.standsAt.y, 0.01) << c.from;
    EXPECT_EQ(get("MapBoy", "scaleX"), c.scaleX) << c.from;
    const std::string page = pageLabel(c.page);
    untilScreen(w->game.router().has(page) ? page : "MainMenu");
  }
}

TEST_F(Turn, TheBonusComesFromEitherZoneAndTheHighPicksTurnBack) {
  const std::pair<double, const char*> bonuses[] = {
      {0.9, "SpinnerSwipe"}, {0.8, "SpinnerSwipe2"}, {0.95, "SpinnerSwipe2"}};
  const std::pair<const char*, double> picks[] = {
      {"BigSpinner.Bonus4", -154}, {"BigSpinner.Bonus5", -103}, {"BigSpinner.Bonus6", -51}};
  for (int i = 0; i < 3; ++i) {
    open(5);
    spinTo(bonuses[i].first, bonuses[i].second, -1);
    w->h.wait(3.1);
    EXPECT_EQ(std::abs(get("BigSpinner.Arrow", "rotation")), 1080) << i;
    EXPECT_EQ(w->count("Nar_PickAnyNumber"), 1) << i;
    w->h.tap(picks[i].first);
    w->h.wait(0.6);
    EXPECT_EQ(get("BigSpinner.Arrow", "rotation"), picks[i].second) << i;
  }
}

TEST_F(Turn, ASwipeDuringTheGrowSpinsAtOnce) {
  open(3);
  w->h.tap("Activate");
  w->h.wait(0.5);  // the arrow is back at 0, the spinner growing
  EXPECT_LT(get("BigSpinner", "scaleX"), 0.9);
  w->h.queueRandom(0.0);
  w->h.swipe("SpinnerSwipe", 1);
  w->h.frame();
  EXPECT_EQ(w->count("Spinner"), 1);
  w->h.wait(1.5);
  EXPECT_EQ(get("BigSpinner", "scaleX"), 1);
}

TEST_F(Turn, EachRegionStacksItsForegroundAboveDorran) {
  const std::pair<int, const char*> cases[] = {{5, "TopStuff"}, {12, "Fog"}, {26, "RainCloud"}};
  for (const auto& [square, above] : cases) {
    open(square);
    EXPECT_GT(get(above, "index"), get("MapBoy", "index")) << square;
    EXPECT_GT(get("MapBoy", "index"), get("BigSpinner", "index")) << square;
    EXPECT_EQ(get("Blackout", "index"), 0) << square;
  }
}

TEST_F(Turn, AReturnFromTheBackgroundResumesWhereTheStoreSays) {
  // Mid-walk, before the landing is stored: the board again, Dorran on his old square.
  open(3);
  spinTo(0.4);  // 3
  w->h.wait(5);
  w->h.deactivate();
  w->h.frame();
  w->h.activate();
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page1");
  EXPECT_EQ(get("MapBoy", "x"), 464);
  // After the landing is stored: the landed page.
  spinTo(0.0);  // 1 onto 4
  w->h.wait(3.2);
  for (int i = 0; i < 10 * 60 && w->store.get("My_CurrentPage") == 1; ++i) w->h.frame();
  w->h.deactivate();
  w->h.frame();
  w->h.activate();
  w->h.frame();
  EXPECT_EQ(w->store.get("My_CurrentPage"), 400);
  EXPECT_EQ(w->h.screen(), w->game.router().has("Page400") ? "Page400" : "MainMenu");
}

TEST_F(Turn, TheBackButtonDuringTheChimeLeavesAndNoPageFollows) {
  open(1);
  spinTo(0.0);
  w->h.wait(3.2);
  for (int i = 0; i < 10 * 60 && w->count("Chimes") == 0; ++i) w->h.frame();
  w->h.tap("BackButton");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  w->h.wait(3);
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(w->store.get("My_CurrentPage"), 500);  // stored at the landing: resumed by Play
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

// Dorran's whole figure stays on the screen: standing on every square, and on every step and
// route from it, up to the landing.
TEST_F(Turn, DorranIsWhollyOnTheScreenOnEverySquareAndEveryWayBetween) {
  for (int square = 0; square < 30; ++square) {
    SCOPED_TRACE(square);
    open(square);
    const auto inView = [&](const char* when) {
      const auto box = w->h.object("MapBoy").bounds();
      ASSERT_TRUE(box);
      EXPECT_GE(box->y, 0) << when;
      EXPECT_GE(box->x, 0) << when;
      EXPECT_LE(box->bottom(), 768) << when;
      EXPECT_LE(box->right(), 1152) << when;
    };
    inView("at rest");
    spinTo(0.0);  // one square on, and whatever route starts there
    for (int frame = 0; frame < 60 * 30 && w->h.screen() == "Page1"; ++frame) {
      inView("on the way");
      if (::testing::Test::HasFailure()) return;
      w->h.frame();
    }
  }
}

}  // namespace
}  // namespace md
