#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct Rocks : test::StoryPageTest {
  Rocks() : StoryPageTest("Page1900") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string rock(int n) { return "Rock" + std::to_string(n); }
  // Drags the rock by its middle to a point and lets it go there.
  void throwTo(int n, Point to) {
    w.h.drag(rock(n), to, 0.3);
    w.h.frame();
  }
  // Thrown into the pond and splashed; a solve's texts have swapped.
  void throwOut(int n) {
    throwTo(n, {600, 300});
    w.h.wait(1.3);
  }
  double volumeOf(const std::string& asset) const {
    for (const auto& p : w.audio.playing()) {
      if (p.asset == asset) return p.volume;
    }
    return -1;
  }
};

TEST_F(Rocks, ARockLetGoAtTheThrowLineFliesOutAndOneBelowItBouncesHome) {
  struct Case {
    double y;
    bool thrown;
  };
  const Case cases[] = {{436, false}, {435, true}};
  for (const Case& c : cases) {
    throwTo(1, {500, c.y});
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << c.y;
    EXPECT_EQ(w.count("RockHit"), c.thrown ? 0 : 1) << c.y;
    w.h.wait(0.8);
    if (c.thrown) {
      EXPECT_EQ(get("Rock1", "visible"), 0);
      EXPECT_EQ(w.count("SplashSound"), 1);
    } else {
      EXPECT_EQ(get("Rock1", "x"), 205);
      EXPECT_EQ(get("Rock1", "y"), 656);
      EXPECT_EQ(get("Rock1", "rotation"), 0);
      EXPECT_EQ(get("Rock1", "visible"), 1);
    }
  }
}

TEST_F(Rocks, AReturningRockIgnoresPressesAndCanBeTakenOnceHome) {
  throwTo(3, {700, 560});
  w.h.wait(0.2);
  const Point moving = w.h.pointOn("Rock3");
  w.h.press(moving);
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  w.h.release(moving);
  w.h.wait(0.5);
  EXPECT_EQ(get("Rock3", "x"), 422);
  EXPECT_EQ(get("Rock3", "y"), 639);
  throwOut(3);
  EXPECT_EQ(get("Rock3", "visible"), 0);
}

TEST_F(Rocks, AThrownRockTurnsOnceOnItsWayToItsSpotThenSplashesThere) {
  struct Case {
    int rock;
    Point spot;
  };
  const Case cases[] = {{1, {285, 362}}, {2, {834, 370}}, {3, {960, 389}}};
  for (const Case& c : cases) {
    const std::string r = rock(c.rock);
    const std::string splash = "Splash" + std::to_string(c.rock);
    throwTo(c.rock, {500, 420});
    w.h.wait(0.4);
    EXPECT_GT(get(r, "rotation"), 0) << r;
    EXPECT_LT(get(r, "rotation"), 360) << r;
    EXPECT_EQ(get(splash, "frame"), 1) << r;  // not yet
    w.h.wait(0.4);
    EXPECT_EQ(get(r, "x"), c.spot.x) << r;
    EXPECT_EQ(get(r, "y"), c.spot.y) << r;
    EXPECT_EQ(get(r, "rotation"), 360) << r;
    EXPECT_EQ(get(r, "visible"), 0) << r;
    EXPECT_GT(get(splash, "frame"), 1) << r;
    // Gone for the rest of the visit: a press where it landed starts no drag.
    w.h.press(c.spot);
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << r;
    w.h.release(c.spot);
    w.h.frame();
  }
}

TEST_F(Rocks, OnlyTheMiddleRockSolvesThePageAndTheOthersStayPlayable) {
  const std::vector<int> orders[] = {{1, 3, 2}, {2, 1, 3}, {3, 2, 1}};
  for (const auto& order : orders) {
    for (int n : order) {
      const bool solvedBefore = get("Text2", "alpha") > 0;
      throwOut(n);
      EXPECT_EQ(get(rock(n), "visible"), 0);
      const bool solvedNow = n == 2 || solvedBefore;
      EXPECT_EQ(get("Text2", "alpha"), solvedNow ? 1 : 0) << n;
      EXPECT_EQ(w.count("Nar_Page1900B"), solvedNow && !solvedBefore ? 1 : 0) << n;
      if (solvedNow && !solvedBefore) w.h.untilQuiet("Nar_Page1900B", 8);
    }
    w.h.tap("BackArrow");
    w.h.frame();
    enter();
    untilNarrationAEnds();
    EXPECT_EQ(get("Rock2", "visible"), 1);
    EXPECT_EQ(get("Text2", "alpha"), 0);
  }
}

TEST_F(Rocks, TheNextArrowLeadsToTheBoardLettingAReplayOfBFinishOverIt) {
  throwOut(2);
  w.h.untilQuiet("Nar_Page1900B", 8);
  w.h.frame();
  w.h.tap("Text2");
  w.h.wait(0.3);
  w.h.tap("NextArrow");  // rising into view, and armed
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  w.h.wait(0.9);  // longer than a fade: the replay plays on at full volume
  EXPECT_EQ(volumeOf("Nar_Page1900B"), 1);
  w.h.untilQuiet("Nar_Page1900B", 3);
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Rocks, TheBackArrowFadesTheSplashAndNothingOfThePageActsLater) {
  throwTo(2, {600, 300});
  w.h.wait(0.3);  // in the air
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(2);
  EXPECT_EQ(w.count("SplashSound"), 0);
  EXPECT_EQ(w.count("Nar_Page1900B"), 0);
  enter();
  throwOut(2);  // narration A is playing again: the rocks are not armed yet
  EXPECT_EQ(get("Rock2", "x"), 291);
  EXPECT_EQ(get("Rock2", "y"), 703);
  untilNarrationAEnds();
  throwTo(1, {600, 300});
  w.h.wait(0.8);
  ASSERT_EQ(volumeOf("SplashSound"), 1);
  w.h.tap("BackArrow");
  w.h.wait(0.3);
  EXPECT_LT(volumeOf("SplashSound"), 1);  // leaving fades the foreground sound as usual
}

TEST_F(Rocks, AReturnFromTheBackgroundStartsThePageAfresh) {
  throwOut(1);
  throwOut(2);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1900");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1900);
  for (int n : {1, 2, 3}) EXPECT_EQ(get(rock(n), "visible"), 1);
  EXPECT_EQ(get("Rock1", "rotation"), 0);
  EXPECT_EQ(get("Splash2", "frame"), 1);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1900A"), 1);
}

TEST_F(Rocks, DorranWearsTheChosenShirt) {
  w.store.set("My_ShirtSelection", 4);
  w.store.set("My_ShirtCount", 4);
  enter();
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 4);
}

}  // namespace
}  // namespace md
