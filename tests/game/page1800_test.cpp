#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

constexpr Point kMouth{790, 400};  // on the zone at the pony's mouth
constexpr double kEating = 1;      // one apple eaten, in seconds

struct Apples : test::StoryPageTest {
  Apples() : StoryPageTest("Page1800") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string apple(int n) { return "Apple" + std::to_string(n); }
  // Carries the apple by the finger to a point and lets it go there.
  void carry(int n, Point to) {
    w.h.drag(apple(n), to, 0.3);
    w.h.frame();
  }
  // Fed to the pony and eaten up.
  void feed(int n) {
    carry(n, kMouth);
    w.h.wait(kEating + 0.1);
  }
  bool eaten(int n) { return w.h.object(apple(n)).parent() != &w.h.object("Page1800"); }
  int face() { return static_cast<int>(get("Dorran.Face.Expression", "frame")); }
};

TEST_F(Apples, TheEntryShowsHungryDorranInHisShirtAndNoAppleMovesBeforeNarrationAEnds) {
  w.store.set("My_ShirtCount", 6);
  w.store.set("My_ShirtSelection", 6);
  w.game.state().My_AppleCount = 2;
  enter();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1800);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 6);
  EXPECT_EQ(face(), 4);
  EXPECT_EQ(w.h.var("My_AppleCount"), 0);
  EXPECT_EQ(get("EatApple", "frame"), 1);
  carry(1, kMouth);
  EXPECT_FALSE(eaten(1));
  EXPECT_EQ(get("Apple1", "x"), 165);
  EXPECT_EQ(w.count("AppleCrunch"), 0);
}

TEST_F(Apples, AnAppleOnTheZoneIsEatenAndTheFirstSolvesThePageThenTheArrowLeadsToTheBoard) {
  carry(2, kMouth);
  EXPECT_TRUE(eaten(2));
  EXPECT_EQ(get("Apple2", "index"), 0);  // beneath all the art of the screen
  EXPECT_EQ(w.count("AppleCrunch"), 1);
  EXPECT_EQ(w.h.var("My_AppleCount"), 1);
  EXPECT_EQ(face(), 1);
  w.h.wait(kEating / 2);
  EXPECT_GT(get("EatApple", "frame"), 1);
  EXPECT_LT(get("EatApple", "frame"), 21);
  EXPECT_EQ(get("Text2", "alpha"), 0);  // solved only once it is eaten
  w.h.wait(kEating / 2);
  EXPECT_EQ(get("EatApple", "frame"), 1);
  EXPECT_EQ(face(), 2);
  EXPECT_EQ(w.count("Nar_Page1800B"), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page1800B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("Text2");  // narration B read again
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1800B"), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  EXPECT_EQ(w.h.var("My_AppleCount"), 0);
}

TEST_F(Apples, AMissFallsStraightDownToTheGrassAndIsTakenAgainWhereItLies) {
  struct Case {
    Point at;
    const char* where;
  };
  const Case cases[] = {
      {{1000, 470}, "the pony's body, beside the zone"},
      {{520, 300}, "the sky"},
      {{640, 560}, "the fence post"},
  };
  for (const Case& c : cases) {
    carry(1, c.at);
    EXPECT_FALSE(eaten(1)) << c.where;
    EXPECT_EQ(w.count("AppleDrop"), 1) << c.where;
    w.h.wait(0.5);
    w.h.press(w.h.pointOn("Apple1"));  // still falling: not taken
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << c.where;
    w.h.release(w.h.pointOn("Apple1"));
    w.h.wait(0.6);
    EXPECT_EQ(get("Apple1", "x"), c.at.x) << c.where;
    EXPECT_EQ(get("Apple1", "y"), 727) << c.where;
    w.h.wait(0.6);  // the drop sound has ended
  }
  feed(1);
  EXPECT_TRUE(eaten(1));
  EXPECT_EQ(w.count("Nar_Page1800B"), 1);
}

TEST_F(Apples, AnAppleBroughtWhileThePonyStillChewsFallsAndCanBeFedLater) {
  carry(1, kMouth);
  w.h.wait(0.2);
  carry(3, kMouth);
  EXPECT_FALSE(eaten(3));
  EXPECT_EQ(w.count("AppleDrop"), 1);
  EXPECT_EQ(w.h.var("My_AppleCount"), 1);
  w.h.wait(kEating);
  EXPECT_EQ(get("Apple3", "x"), kMouth.x);
  EXPECT_EQ(get("Apple3", "y"), 727);
  feed(3);
  EXPECT_TRUE(eaten(3));
  EXPECT_EQ(w.h.var("My_AppleCount"), 2);
  EXPECT_EQ(w.count("Nar_Page1800B"), 1);  // solved once, by the first
}

TEST_F(Apples, ThreeApplesShowFacesTwoTwoAndEightAndAfterTheThirdDorranStopsBlinking) {
  const auto& blink = static_cast<const Clip&>(w.h.object("Dorran.DorranEyes.Blink"));
  const int faces[] = {2, 2, 8};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_TRUE(blink.playing()) << n;
    feed(n);
    EXPECT_EQ(face(), faces[n - 1]) << n;
    EXPECT_EQ(w.h.var("My_AppleCount"), n);
  }
  EXPECT_FALSE(blink.playing());
  EXPECT_EQ(blink.currentFrame(), 1);
}

TEST_F(Apples, TheBackArrowWhileThePonyChewsEndsTheVisitAndAFreshVisitCountsAgain) {
  carry(1, kMouth);
  w.h.wait(0.3);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.h.var("My_AppleCount"), 0);
  w.h.wait(3);
  EXPECT_EQ(w.count("Nar_Page1800B"), 0);
  enter();
  EXPECT_FALSE(eaten(1));
  EXPECT_EQ(get("EatApple", "frame"), 1);
  untilNarrationAEnds();
  feed(1);
  EXPECT_EQ(w.h.var("My_AppleCount"), 1);
  EXPECT_EQ(face(), 2);
}

TEST_F(Apples, AReturnFromTheBackgroundStartsThePageAfresh) {
  feed(1);
  feed(2);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1800");
  for (int n : {1, 2, 3}) EXPECT_FALSE(eaten(n)) << n;
  EXPECT_EQ(w.h.var("My_AppleCount"), 0);
  EXPECT_EQ(face(), 4);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1800A"), 1);
}

}  // namespace
}  // namespace md
