#include <gtest/gtest.h>

#include <set>

#include "story_page_test.h"

namespace md {
namespace {

// Dorran on square 10, wearing shirt 7.
MemoryStore onTheToyShopSquare() {
  MemoryStore s;
  s.set("My_CurrentLocation", 10);
  s.set("My_CurrentPage", 1000);
  s.set("My_ShirtCount", 7);
  s.set("My_ShirtSelection", 7);
  return s;
}

struct Page1000ToyShop : test::StoryPageTest {
  Page1000ToyShop() : StoryPageTest("Page1000", onTheToyShopSquare()) {}
  bool solved() { return w.h.var("My_ToyStoreSolved") == 1; }
  // Frame by frame until the page is solved, at most the given seconds; the time it was.
  double solvedAt(double limit) {
    for (const double until = w.rt.now() + limit; !solved() && w.rt.now() < until;) w.h.frame();
    return w.rt.now();
  }
  // Frame by frame for the given seconds, gathering the plays of the asset that sound meanwhile.
  void listen(const std::string& asset, double seconds, std::set<PlayId>& plays) {
    for (const double until = w.rt.now() + seconds; w.rt.now() < until - 1e-9;) {
      for (const PlayInfo& p : w.audio.playing()) {
        if (p.asset == asset) plays.insert(p.id);
      }
      w.h.frame();
    }
  }
};

TEST_F(Page1000ToyShop, TheEntryStoresThePageDressesDorranAndStartsUnsolved) {
  untilNarrationAEnds();
  w.game.state().My_ToyStoreSolved = 1;  // as if left over
  enter();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1000);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.h.var("My_ToyStoreSolved"), 0);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 7);
  EXPECT_EQ(w.count("Nar_Page1000A"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
}

TEST_F(Page1000ToyShop, TheToysWaitForNarrationA) {
  for (const char* toy : {"Giraffe", "MyMouse", "Rocket"}) w.h.tap(toy);
  w.h.wait(0.5);
  EXPECT_EQ(get("Giraffe.Neck", "y"), 108);
  EXPECT_EQ(get("MyMouse.Wheel", "rotation"), 0);
  EXPECT_EQ(get("Rocket.Lid", "rotation"), -151);
  EXPECT_EQ(w.count("MouseWheel"), 0);
  untilNarrationAEnds();
  const double from = w.rt.now();
  EXPECT_GT(solvedAt(5.5) - from, 5.4);  // the early taps never solve the page
}

TEST_F(Page1000ToyShop, EachToyPerformsWithItsSoundsAndItsEndSolvesThePage) {
  struct Rest {
    const char* part;
    const char* prop;
    double value;
  };
  struct Case {
    const char* toy;
    const char* sound;
    size_t plays;            // of its sound over the performance
    double length;           // seconds from the tap to its end
    Rest midway;             // 1.5 s into the performance
    std::vector<Rest> home;  // once it has ended
  };
  const double mouseMidway = 600 * (1 - 0.7 * 0.7 * 0.7 * 0.7 * 0.7);  // quintic ease-out
  const Case cases[] = {
      {"Giraffe",
       "Ratchet",
       4,
       3.1,
       {"Giraffe.Head", "y", -169},
       {{"Giraffe.Neck", "y", 108}, {"Giraffe.Head", "y", 14}}},
      {"Rocket",
       "MetalClick",
       6,
       3.05,
       {"Rocket.Guy", "y", -139},
       {{"Rocket.Lid", "rotation", -151},
        {"Rocket.Guy", "y", -39},
        {"Rocket.Arm", "rotation", 50}}},
      {"MyMouse",
       "MouseWheel",
       1,
       5,
       {"MyMouse.Wheel", "rotation", mouseMidway},
       {{"MyMouse.Wheel", "rotation", 600},
        {"MyMouse.Legs1", "rotation", 600},
        {"MyMouse.Legs2", "rotation", 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toy);
    enter();
    untilNarrationAEnds();
    w.h.tap(c.toy);
    const double tapped = w.rt.now();
    std::set<PlayId> plays;
    listen(c.sound, 1.5, plays);
    EXPECT_NEAR(get(c.midway.part, c.midway.prop), c.midway.value, 1);
    listen(c.sound, c.length - 1.5 - 0.05, plays);
    EXPECT_FALSE(solved());
    EXPECT_EQ(plays.size(), c.plays);
    EXPECT_NEAR(solvedAt(0.2) - tapped, c.length, 1.0 / 60);
    EXPECT_EQ(w.count("Nar_Page1000B"), 1);
    w.h.wait(0.5);
    EXPECT_EQ(get("Text2", "alpha"), 1);
    for (const Rest& r : c.home) EXPECT_EQ(get(r.part, r.prop), r.value) << r.part;
  }
}

TEST_F(Page1000ToyShop, ATapDuringItsOwnPerformanceIsIgnoredAndAnswersOnceItEnds) {
  untilNarrationAEnds();
  w.h.tap("Giraffe");
  const double tapped = w.rt.now();
  w.h.wait(1.0);
  w.h.tap("Giraffe");  // ignored: the performance goes on to its own end
  EXPECT_NEAR(solvedAt(3) - tapped, 3.1, 1.0 / 60);
  w.h.tap("Giraffe");
  w.h.wait(0.5);
  EXPECT_EQ(get("Giraffe.Neck", "y"), 13);  // the giraffe cranks up again
}

TEST_F(Page1000ToyShop, TheMouseThenTheGiraffeSolvesWhenTheGiraffeStopsAndOnlyThen) {
  untilNarrationAEnds();
  w.h.tap("MyMouse");
  const double tapped = w.rt.now();
  w.h.wait(1 - 1.0 / 60);
  w.h.tap("Giraffe");
  EXPECT_NEAR(solvedAt(4) - tapped, 4.1, 1.0 / 60);
  EXPECT_EQ(w.count("Nar_Page1000B"), 1);
  w.h.wait(1);  // the mouse stops while narration B plays
  EXPECT_EQ(get("MyMouse.Wheel", "rotation"), 600);
  EXPECT_EQ(w.count("Nar_Page1000B"), 1);  // the first telling, not a second
  w.h.tap("MyMouse");
  EXPECT_EQ(w.count("MouseWheel"), 1);  // and it runs again
}

TEST_F(Page1000ToyShop, TheToysPlayOnWithTheArrowUpAndTheArrowLeadsToTheBoard) {
  untilNarrationAEnds();
  w.h.tap("Rocket");
  solvedAt(4);
  w.h.untilQuiet("Nar_Page1000B", 5);
  w.h.wait(1.1);
  ASSERT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("Rocket");
  w.h.wait(1.5);
  EXPECT_EQ(get("Rocket.Guy", "y"), -139);
  w.h.wait(2);
  EXPECT_EQ(w.count("Nar_Page1000B"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  EXPECT_EQ(w.h.var("My_ToyStoreSolved"), 0);
}

TEST_F(Page1000ToyShop, TheBackArrowMidPerformanceLeavesAndTheToyNeverSolvesThePage) {
  untilNarrationAEnds();
  w.h.tap("Giraffe");
  w.h.wait(0.5);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(4);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Nar_Page1000B"), 0);
  EXPECT_EQ(w.h.var("My_ToyStoreSolved"), 0);
}

TEST_F(Page1000ToyShop, AReturnFromTheBackgroundAfterPartTwoStartsThePageAfresh) {
  untilNarrationAEnds();
  w.h.tap("Rocket");
  solvedAt(4);
  w.h.tap("Giraffe");
  w.h.wait(0.5);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1000");
  EXPECT_EQ(w.h.var("My_ToyStoreSolved"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(get("Giraffe.Neck", "y"), 108);
  EXPECT_EQ(w.count("Nar_Page1000A"), 1);
  untilNarrationAEnds();
  w.h.tap("MyMouse");
  const double tapped = w.rt.now();
  EXPECT_NEAR(solvedAt(6) - tapped, 5, 1.0 / 60);  // solved afresh by the next performance
}

}  // namespace
}  // namespace md
