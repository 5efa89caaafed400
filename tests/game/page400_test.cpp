#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

// Dorran on square 4, wearing shirt 5.
MemoryStore onTheBellSquare() {
  MemoryStore s;
  s.set("My_CurrentLocation", 4);
  s.set("My_CurrentPage", 400);
  s.set("My_ShirtCount", 5);
  s.set("My_ShirtSelection", 5);
  return s;
}

struct Page400Bell : test::StoryPageTest {
  Page400Bell() : StoryPageTest("Page400", onTheBellSquare()) {}
  void ring() { w.h.tap("ArmOut"); }
  // Frame by frame until narration B starts, at most the given seconds; the time it started.
  double narrationBAt(double limit) {
    for (const double until = w.rt.now() + limit;
         w.count("Nar_Page400B") == 0 && w.rt.now() < until;) {
      w.h.frame();
    }
    return w.rt.now();
  }
  Clip& expression() { return static_cast<Clip&>(w.h.object("Dorran.Face.Expression")); }
};

TEST_F(Page400Bell, TheEntryDressesDorranAndHeLooksAtTheBellInHisHand) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 400);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page400A"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 5);
  EXPECT_FALSE(w.h.object("Dorran.MyShirt").takesInput());
  EXPECT_EQ(get("Dorran.BackArm", "frame"), 2);
  EXPECT_EQ(get("ArmOut", "visible"), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Dorran.DorranEyes.Pupils", "x"), 7);
  EXPECT_EQ(get("Dorran.DorranEyes.Pupils", "y"), 6);
  EXPECT_EQ(get("Dorran.DorranEyes.EyeColor", "x"), 2);
  EXPECT_EQ(get("Dorran.DorranEyes.EyeColor", "y"), 2);
}

TEST_F(Page400Bell, TheArmDoesNotRingDuringNarrationA) {
  ring();
  w.h.frame();
  EXPECT_EQ(w.count("MibbetBell"), 0);
  EXPECT_EQ(get("ArmOut", "rotation"), 0);
  untilNarrationAEnds();
  const double from = w.rt.now();
  EXPECT_GT(narrationBAt(3) - from, 2.9);  // the early tap never solves the page
  EXPECT_EQ(get("Text2", "alpha"), 0);
}

TEST_F(Page400Bell, TheFirstRingSolvesThePageWhenItEndsAndTheArrowLeadsToTheBoard) {
  untilNarrationAEnds();
  ring();
  const double rung = w.rt.now();
  EXPECT_EQ(w.count("MibbetBell"), 1);
  w.h.wait(0.2);
  EXPECT_NEAR(get("ArmOut", "rotation"), 15, 0.5);  // the first swing down
  ring();                                           // during the ring: ignored
  EXPECT_EQ(w.count("MibbetBell"), 1);
  EXPECT_NEAR(narrationBAt(3) - rung, 1.5, 1.0 / 60);
  EXPECT_EQ(get("ArmOut", "rotation"), 0);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  EXPECT_EQ(w.count("Nar_Page400B"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page400B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Page400Bell, LaterRingsRingAndCheerButNeverStartNarrationBAgain) {
  untilNarrationAEnds();
  ring();
  narrationBAt(3);
  expression().gotoAndStop(1);
  ring();  // during narration B
  EXPECT_EQ(w.count("MibbetBell"), 1);
  w.h.wait(1.55);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  EXPECT_EQ(w.count("Nar_Page400B"), 1);  // still the first telling, not a second
  w.h.untilQuiet("Nar_Page400B", 5);
  w.h.wait(1.1);
  expression().gotoAndStop(1);
  ring();  // with the arrow up
  EXPECT_EQ(w.count("MibbetBell"), 1);
  w.h.wait(1.55);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  EXPECT_EQ(w.count("Nar_Page400B"), 0);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  EXPECT_EQ(get("Text2", "alpha"), 1);
}

TEST_F(Page400Bell, RingingDuringAReplayOfAStartsNarrationBAlongsideIt) {
  untilNarrationAEnds();
  w.h.tap("Text1");
  ring();
  narrationBAt(3);
  EXPECT_EQ(w.count("Nar_Page400A"), 1);  // the replay plays on
  EXPECT_EQ(w.count("Nar_Page400B"), 1);
}

TEST_F(Page400Bell, TheBackArrowMidRingLeavesAndTheRingNeverSolvesThePage) {
  untilNarrationAEnds();
  ring();
  w.h.wait(0.3);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Nar_Page400B"), 0);
}

TEST_F(Page400Bell, AReturnFromTheBackgroundMidRingStartsThePageAfresh) {
  untilNarrationAEnds();
  ring();
  w.h.wait(0.2);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page400");
  EXPECT_EQ(get("ArmOut", "rotation"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page400A"), 1);
  ring();  // the arm waits for narration A again
  EXPECT_EQ(w.count("MibbetBell"), 0);
}

}  // namespace
}  // namespace md
