#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

constexpr Point kPaws{490, 328};  // on the catching zone
constexpr Point kPerch{700, 524};
constexpr Point kLeanIn{565, 335};
const Point kHomes[] = {{155, 562}, {973, 437}, {171, 348}};
const double kHomeRotations[] = {0, 109, -175};

struct Nuts : test::StoryPageTest {
  Nuts() : StoryPageTest("Page2800") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string nut(int n) { return "Nut" + std::to_string(n); }
  void carry(int n, Point to, double seconds = 0.3) {
    w.h.drag(nut(n), to, seconds);
    w.h.frame();
  }
  bool squirrelAt(Point p, double rotation) {
    return get("Squirrel", "x") == p.x && get("Squirrel", "y") == p.y &&
           get("Squirrel", "rotation") == rotation;
  }
  bool fed(int n) { return w.h.object(nut(n)).parent() != &w.h.object("Page2800"); }
  bool taken(int n) {
    const Point on = w.h.pointOn(nut(n));
    w.h.press(on);
    w.h.frame();
    const bool dragged = w.rt.input().dragged() != nullptr;
    w.h.release(on);
    w.h.frame();
    return dragged;
  }
};

TEST_F(Nuts, TheZoneIsHiddenUntilANutIsHeldAndTheLeavesShakeWhenNarrationAEnds) {
  w.h.untilQuiet("LeaveShake", 2);
  enter();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2800);
  EXPECT_EQ(get("DropZone", "visible"), 0);
  EXPECT_EQ(w.h.var("My_NutCount"), 0);
  EXPECT_TRUE(squirrelAt(kPerch, 16));
  carry(1, kPaws);  // not yet armed
  EXPECT_FALSE(fed(1));
  EXPECT_EQ(get("DropZone", "visible"), 0);
  EXPECT_EQ(w.count("LeaveShake"), 0);
  untilNarrationAEnds();
  EXPECT_EQ(w.count("LeaveShake"), 1);
}

TEST_F(Nuts, AHeldNutShowsTheZoneAndTheSquirrelLeansInForIt) {
  w.h.hold("Nut3", {300, 500}, 0.2);
  EXPECT_EQ(get("DropZone", "visible"), 1);
  EXPECT_EQ(get("Squirrel", "frame"), 1);
  EXPECT_EQ(get("Nut3", "index"), w.h.object("Page2800").childCount() - 1);
  w.h.wait(0.6);
  EXPECT_TRUE(squirrelAt(kLeanIn, 0));
  w.h.release({300, 500});
  w.h.frame();
}

TEST_F(Nuts, AMissedNutBouncesHomeTheSquirrelSwingsBackAndTheZoneHidesOnceTheNutIsHome) {
  struct Case {
    int nut;
    Point at;
    double held;  // seconds: a short hold lets go while the squirrel still leans in
  };
  const Case cases[] = {{1, {760, 620}, 1}, {2, {300, 650}, 0.2}, {3, {1000, 300}, 0.5}};
  for (const Case& c : cases) {
    carry(c.nut, c.at, c.held);
    EXPECT_FALSE(fed(c.nut)) << c.nut;
    EXPECT_EQ(w.count("NutDrop"), 1) << c.nut;
    w.h.wait(0.3);
    EXPECT_EQ(get("DropZone", "visible"), 1) << c.nut;
    EXPECT_FALSE(taken(c.nut)) << c.nut;  // on its way home
    w.h.wait(0.2);
    EXPECT_EQ(get(nut(c.nut), "x"), kHomes[c.nut - 1].x) << c.nut;
    EXPECT_EQ(get(nut(c.nut), "y"), kHomes[c.nut - 1].y) << c.nut;
    EXPECT_EQ(get(nut(c.nut), "rotation"), kHomeRotations[c.nut - 1]) << c.nut;
    EXPECT_EQ(get("DropZone", "visible"), 0) << c.nut;
    w.h.wait(0.25);
    EXPECT_TRUE(squirrelAt(kPerch, 16)) << c.nut;  // 0.75 s after the release
    EXPECT_EQ(w.count("Nar_Page2800B"), 0);
  }
}

TEST_F(Nuts, TheFirstNutFedSolvesThePageAtOnceWithTheChatterPlayingOn) {
  carry(2, kPaws);
  EXPECT_TRUE(fed(2));
  EXPECT_EQ(get("Nut2", "visible"), 0);
  EXPECT_LT(get("Nut2", "index"), get("Page2800", "index"));  // beneath all the page's art
  EXPECT_EQ(w.h.var("My_NutCount"), 1);
  EXPECT_EQ(get("Squirrel", "frame"), 2);
  EXPECT_EQ(w.count("Chatter"), 1);
  EXPECT_EQ(w.count("Nar_Page2800B"), 1);
  w.h.wait(0.3);
  EXPECT_EQ(w.count("Chatter"), 1);          // narration B did not cut it short
  EXPECT_EQ(get("DropZone", "visible"), 0);  // no catching zone is left in the tree
  w.h.untilQuiet("Nar_Page2800B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("Text2");  // narration B read again
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page2800B"), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Nuts, NoNutIsTakenWhileTheSquirrelMunchesAndClimbsBackThenTheOthersCanBeFed) {
  w.h.hold("Nut1", kPaws, 0.2);  // fed while still leaning in
  w.h.release(kPaws);
  w.h.frame();
  ASSERT_TRUE(fed(1));
  w.h.wait(0.8);
  EXPECT_TRUE(squirrelAt(kLeanIn, 0));  // the way back waits out the munching
  EXPECT_FALSE(taken(3));
  w.h.wait(0.6);
  EXPECT_FALSE(taken(2));
  EXPECT_FALSE(squirrelAt(kPerch, 16));
  w.h.wait(0.3);
  EXPECT_TRUE(squirrelAt(kPerch, 16));  // 1.75 s after the feed
  carry(3, kPaws);
  EXPECT_TRUE(fed(3));
  EXPECT_EQ(w.h.var("My_NutCount"), 2);
  EXPECT_EQ(w.count("Nar_Page2800B"), 0);  // the first one's narration B has ended, not begun again
}

TEST_F(Nuts, ANutMissedJustBeforeAFeedIsNotTakenUntilTheSquirrelIsBack) {
  carry(1, {760, 620}, 0.1);
  carry(2, kPaws, 0.1);  // fed while the first bounces home
  ASSERT_TRUE(fed(2));
  w.h.wait(0.6);  // the missed nut is home
  EXPECT_EQ(get("Nut1", "x"), kHomes[0].x);
  EXPECT_FALSE(taken(1));
  w.h.wait(1.2);
  EXPECT_TRUE(squirrelAt(kPerch, 16));
  carry(1, kPaws);
  EXPECT_TRUE(fed(1));
}

TEST_F(Nuts, TheBackArrowWhileTheSquirrelMunchesEndsTheVisit) {
  carry(1, kPaws);
  w.h.wait(0.2);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(get("BackArrow", "visible"), 0);
}

TEST_F(Nuts, AReturnFromTheBackgroundStartsThePageAfresh) {
  carry(1, kPaws);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page2800");
  EXPECT_FALSE(fed(1));
  EXPECT_EQ(get("Nut1", "visible"), 1);
  EXPECT_EQ(get("DropZone", "visible"), 0);
  EXPECT_EQ(get("Squirrel", "frame"), 1);
  EXPECT_TRUE(squirrelAt(kPerch, 16));
  EXPECT_EQ(w.h.var("My_NutCount"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page2800A"), 1);
}

}  // namespace
}  // namespace md
