#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct Boxes : test::StoryPageTest {
  Boxes() : StoryPageTest("Page700") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  // Lifts a box high and lets it go, then waits for it to settle.
  void lift(int n) {
    const std::string box = "Box" + std::to_string(n);
    const Point from = w.h.pointOn(box);
    w.h.drag(box, {from.x, from.y - 300}, 0.3);
    w.h.wait(1.2);
  }
};

TEST_F(Boxes, TheFoxHidesUnderTheBoxNotAmongTheFirstTwoTouched) {
  struct Case {
    std::vector<int> touches;
    int hides;
    double x;
  };
  const Case cases[] = {{{1, 2}, 3, 911}, {{3, 1}, 2, 587}, {{2, 3}, 1, 255}, {{2, 2, 1}, 3, 911}};
  for (const Case& c : cases) {
    enter();
    untilNarrationAEnds();
    for (int n : c.touches) lift(n);
    EXPECT_EQ(get("Fox", "alpha"), 1) << c.hides;
    EXPECT_EQ(get("Fox", "x"), c.x) << c.hides;
    // Above the two touched boxes, beneath the one hiding it.
    EXPECT_LT(get("Fox", "index"), get("Box" + std::to_string(c.hides), "index"));
    for (int n : c.touches) EXPECT_GT(get("Fox", "index"), get("Box" + std::to_string(n), "index"));
    EXPECT_EQ(get("Text2", "alpha"), 0);  // touched boxes never win
    lift(c.hides);
    EXPECT_EQ(get("Text2", "alpha"), 1) << c.hides;
    EXPECT_EQ(get("Box" + std::to_string(c.hides), "y"), -193);
  }
}

TEST_F(Boxes, TheSameBoxTwicePlacesNoFox) {
  lift(2);
  lift(2);
  EXPECT_EQ(get("Fox", "alpha"), 0);
  EXPECT_EQ(get("Box2", "y"), 485);
}

TEST_F(Boxes, TheFoxPerformsOnceAndThenAnswersTaps) {
  lift(1);
  lift(2);
  lift(3);
  w.h.untilQuiet("Nar_Page700B", 8);
  w.h.frame();
  EXPECT_EQ(w.count("LittleFox"), 1);
  w.h.wait(0.3);
  EXPECT_NEAR(get("Fox.Head", "rotation"), 34, 1);
  w.h.tap("Fox");  // during its movement: ignored
  w.h.wait(2);
  EXPECT_EQ(w.count("LittleFox"), 0);
  w.h.tap("Fox");
  w.h.frame();
  EXPECT_EQ(w.count("LittleFox"), 1);
}

TEST_F(Boxes, EnteringAgainStartsAfresh) {
  lift(1);
  lift(3);
  EXPECT_EQ(get("Fox", "alpha"), 1);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.var("My_FoxBoxSolved"), 0);
  w.game.router().show("Page700");
  w.h.frame();
  EXPECT_EQ(get("Fox", "alpha"), 0);
  EXPECT_EQ(w.h.var("My_FoxBox1"), 0);
}

}  // namespace
}  // namespace md
