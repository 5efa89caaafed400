#include <gtest/gtest.h>

#include <string>

#include "story_page_test.h"

namespace md {
namespace {

std::string spider(int n) { return "Spider" + std::to_string(n); }

struct Spiders : test::StoryPageTest {
  // Where each spider's body is drawn below its origin, the top of its thread.
  static constexpr double kBody = 400;

  Spiders() : StoryPageTest("Page2200", wearingShirt2()) {}
  static MemoryStore wearingShirt2() {
    MemoryStore s;
    s.set("My_ShirtCount", 3);
    s.set("My_ShirtSelection", 2);
    return s;
  }
  bool playing(int n) { return dynamic_cast<Clip&>(w.h.object(spider(n))).playing(); }
  // A finger on the spider's body, where a child taps it.
  Point body(int n) { return w.h.object(spider(n)).localToCanvas({0, kBody}); }
  void tap(int n) {
    const Point p = body(n);
    w.h.press(p);
    w.h.frame();
    w.h.release(p);
    w.h.frame();
  }
};

TEST_F(Spiders, TheyDropInOneAfterAnotherWhileNarrationAPlays) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2200);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 2);
  EXPECT_TRUE(playing(1));
  EXPECT_FALSE(playing(2));
  EXPECT_EQ(w.count("SpiderEnter"), 0);
  w.h.wait(0.51);
  EXPECT_TRUE(playing(2));
  EXPECT_FALSE(playing(3));
  EXPECT_EQ(w.count("SpiderEnter"), 1);
  EXPECT_EQ(w.count("Nar_Page2200A"), 1);  // the entry sound plays over the narration
  w.h.wait(0.5);
  EXPECT_TRUE(playing(3));
  w.h.wait(1.5);
  EXPECT_EQ(get("Spider1", "y"), -120);
  EXPECT_EQ(get("Spider2", "y"), 30);
  EXPECT_EQ(get("Spider3", "y"), -170);
}

TEST_F(Spiders, TapsDuringNarrationADoNothing) {
  w.h.wait(1.6);
  ASSERT_EQ(get("Spider1", "y"), -120);
  tap(1);
  w.h.wait(0.5);
  EXPECT_EQ(get("Spider1", "y"), -120);
  EXPECT_EQ(w.count("SpiderExit"), 0);
}

// Each spider dips a little, then climbs to its own height out of the picture, once.
TEST_F(Spiders, ATapSendsTheSpiderClimbingAway) {
  const double hangs[] = {-120, 30, -170};
  const double climbs[] = {-476, -731, -589};
  w.h.wait(2.5);  // every drop-in is over
  untilNarrationAEnds();
  for (int n = 1; n <= 3; ++n) {
    const int exits = w.count("SpiderExit");
    tap(n);
    EXPECT_EQ(w.count("SpiderExit"), exits + 1) << n;
    EXPECT_FALSE(playing(n)) << n;
    w.h.wait(0.2);
    EXPECT_GT(get(spider(n), "y"), hangs[n - 1]) << n;
    tap(n);  // climbing: no second go
    EXPECT_EQ(w.count("SpiderExit"), exits + 1) << n;
    w.h.wait(1.3);
    EXPECT_EQ(get(spider(n), "y"), climbs[n - 1]) << n;
  }
}

TEST_F(Spiders, ThreeQuickTapsSolveThePageOnceAndTheArrowLeadsToTheBoard) {
  untilNarrationAEnds();
  for (int n = 1; n <= 3; ++n) tap(n);
  w.h.wait(1.3);
  EXPECT_EQ(w.count("Nar_Page2200B"), 0);
  w.h.wait(0.3);  // every climb has ended
  EXPECT_EQ(w.count("Nar_Page2200B"), 1);
  w.h.wait(0.5);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  w.h.untilQuiet("Nar_Page2200B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(w.count("Nar_Page2200B"), 0);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

// Tapped in quick succession, the short climb of the first spider ends when the second's is over
// but the third, with the longest, is past the gone line: the page is solved then, not at the end
// of the first climb and not again at the end of the last.
TEST_F(Spiders, ThePageIsSolvedAtTheEndOfTheSecondToLastClimb) {
  w.h.wait(2.5);
  untilNarrationAEnds();
  tap(3);
  tap(1);
  tap(2);
  w.h.wait(86.0 / 60);
  ASSERT_EQ(get("Spider3", "y"), -589);  // the first climb has ended
  ASSERT_GT(get("Spider1", "y"), -476);
  EXPECT_EQ(w.count("Nar_Page2200B"), 0);
  w.h.wait(2.0 / 60);
  ASSERT_EQ(get("Spider1", "y"), -476);  // the second has ended
  ASSERT_GT(get("Spider2", "y"), -731);
  EXPECT_EQ(w.count("Nar_Page2200B"), 1);
  w.h.wait(0.3);
  EXPECT_EQ(get("Spider2", "y"), -731);
  EXPECT_EQ(w.count("Nar_Page2200B"), 1);
}

TEST_F(Spiders, TwoTappedLeaveThePageUnsolved) {
  untilNarrationAEnds();
  tap(1);
  tap(3);
  w.h.wait(4);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page2200B"), 0);
  EXPECT_EQ(get("Spider2", "y"), 30);
}

TEST_F(Spiders, TheBackArrowDuringTheDropInLeavesForGood) {
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(5);  // the middle spider's drop-in never starts, its sound never plays
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("SpiderEnter"), 0);
}

TEST_F(Spiders, AReturnFromTheBackgroundDropsThemInAfresh) {
  untilNarrationAEnds();
  tap(1);
  tap(2);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page2200");
  EXPECT_EQ(w.count("Nar_Page2200A"), 1);
  EXPECT_LT(get("Spider2", "y"), -450);  // drawn out of the picture, about to drop in
  w.h.wait(2.6);
  for (int n = 1; n <= 3; ++n) EXPECT_GT(get(spider(n), "y"), -450) << n;
  untilNarrationAEnds();
  tap(1);
  tap(2);
  tap(3);
  w.h.wait(1.6);
  EXPECT_EQ(w.count("Nar_Page2200B"), 1);
}

// A finger on a spider's body reaches the spider, and the body is big enough for it.
TEST_F(Spiders, TheirBodiesAreBigTargetsThatTakeTheirOwnPresses) {
  w.h.wait(2.6);
  for (int n = 1; n <= 3; ++n) {
    const DisplayObject& target = w.h.object(spider(n));
    EXPECT_GE(target.bounds()->width, 80) << n;
    for (const Point offset :
         {Point{0, 0}, Point{-40, 0}, Point{40, 0}, Point{0, -40}, Point{0, 40}}) {
      const Point p{body(n).x + offset.x, body(n).y + offset.y};
      const DisplayObject* hit = w.rt.stage().pressTargetAt(p);
      bool reached = false;
      for (const DisplayObject* o = hit; o; o = o->parent()) reached |= o == &target;
      EXPECT_TRUE(reached) << n << " at " << offset.x << ", " << offset.y;
    }
  }
}

}  // namespace
}  // namespace md
