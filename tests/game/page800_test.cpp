#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct Cement : test::StoryPageTest {
  Cement() : StoryPageTest("Page800", {}, Music::Faded) {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  double alpha(int print) { return get("Print" + std::to_string(print), "alpha"); }
  // Takes the trowel and carries it, one frame a point, without letting go.
  void carry(std::initializer_list<Point> points) {
    w.h.press(w.h.pointOn("Trowel"));
    w.h.frame();
    for (Point p : points) {
      w.h.move(p);
      w.h.frame();
    }
    w.h.frame();  // a fade begun in the last frame shows from this one
  }
  void letGo(Point at) {
    w.h.release(at);
    w.h.frame();
  }
};

TEST(CementEntry, StoresThePageShowsEveryPrintAndWaitsForNarrationA) {
  test::StoryWorld w;
  w.toMainMenu();
  w.game.router().show("Page800");
  w.h.frame();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 800);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page800A"), 1);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(w.h.get("Print" + std::to_string(n), "alpha"), 1);
  w.h.drag("Trowel", {300, 560}, 0.3);  // during narration A: nothing
  w.h.frame();
  EXPECT_EQ(w.h.get("Trowel", "x"), 809);
  EXPECT_EQ(w.h.get("Print1", "alpha"), 1);
}

TEST_F(Cement, OneStrokeScrapesEveryPrintItTouchesAndTheLastFadeStartsPartTwo) {
  carry({{250, 520}, {420, 520}, {560, 520}, {700, 520}, {800, 520}});
  for (int n = 1; n <= 5; ++n) EXPECT_LT(alpha(n), 1) << n;
  EXPECT_EQ(alpha(6), 1);
  EXPECT_EQ(w.count("Trowel"), 5);  // each print its own scrape
  w.h.wait(0.6);
  EXPECT_EQ(alpha(1), 0);
  EXPECT_EQ(get("Text2", "alpha"), 0);  // five of six: not yet
  w.h.move({848, 442});                 // the same stroke on to the sixth
  w.h.frame();
  EXPECT_EQ(w.count("Trowel"), 1);
  w.h.wait(0.48);
  EXPECT_EQ(w.count("Nar_Page800B"), 0);
  w.h.wait(0.04);  // the sixth print's fade has ended
  EXPECT_EQ(alpha(6), 0);
  EXPECT_EQ(w.count("Nar_Page800B"), 1);
  letGo({848, 442});
  EXPECT_EQ(w.count("MetalClick"), 1);
  w.h.untilQuiet("Nar_Page800B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Cement, TheTrowelScrapesThePrintsOnItsWayHome) {
  carry({{100, 530}});  // straight there, past no print
  letGo({100, 530});
  EXPECT_EQ(alpha(1), 1);
  EXPECT_EQ(w.count("MetalClick"), 1);
  w.h.wait(0.8);
  EXPECT_EQ(get("Trowel", "x"), 809);
  EXPECT_EQ(get("Trowel", "y"), 643);
  w.h.wait(0.5);
  // Its way home crossed the first and the third print.
  EXPECT_EQ(alpha(1), 0);
  EXPECT_EQ(alpha(3), 0);
  for (int n : {2, 4, 5, 6}) EXPECT_EQ(alpha(n), 1) << n;
}

TEST_F(Cement, EveryReleaseGoesHomeAndThePressWaitsUntilItIsThere) {
  carry({{512, 555}});
  letGo({512, 555});  // right on a print: still home it goes
  w.h.wait(0.3);
  EXPECT_NE(get("Trowel", "x"), 809);
  w.h.drag("Trowel", {848, 442}, 0.1);  // on its way home: ignored
  w.h.frame();
  EXPECT_EQ(alpha(6), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Trowel", "x"), 809);
  EXPECT_EQ(get("Trowel", "y"), 643);
  carry({{848, 442}});  // home again: it answers
  EXPECT_LT(alpha(6), 1);
}

TEST_F(Cement, AScrapedPrintIsScrapedOnlyOnce) {
  carry({{300, 560}});
  EXPECT_EQ(w.count("Trowel"), 1);
  w.h.wait(0.6);
  w.h.move({100, 400});
  w.h.frame();
  w.h.move({300, 560});
  w.h.frame();
  EXPECT_EQ(w.count("Trowel"), 0);
  EXPECT_EQ(alpha(1), 0);
}

TEST_F(Cement, LeavingStopsTheChecksEvenWithTheTrowelOnItsWayHome) {
  carry({{100, 530}});
  letGo({100, 530});
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(1.5);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Trowel"), 0);
}

TEST_F(Cement, AReturnFromTheBackgroundEndsTheDragAndBringsEveryPrintBack) {
  carry({{250, 520}, {420, 520}});  // the finger still down
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  w.h.frame();
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page800");
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(alpha(n), 1) << n;
  EXPECT_EQ(get("Trowel", "x"), 809);
  EXPECT_EQ(get("Trowel", "y"), 643);
  EXPECT_EQ(w.count("Nar_Page800A"), 1);
}

}  // namespace
}  // namespace md
