#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

constexpr Point kAside{700, 450};

struct Cans : test::StoryPageTest {
  Cans() : StoryPageTest("Page1100", {}, Music::Faded) {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  void lift(const char* lid, Point to) {
    w.h.drag(lid, to, 0.3);
    w.h.frame();  // the release
  }
  // The second lid off and landed: part two has begun.
  void openTheCan() {
    lift("Lid2", kAside);
    w.h.wait(0.8);
  }
  void tapCat() {
    w.h.tap("Cat");
    w.h.frame();
  }
};

TEST(CansEntry, StoresThePageAndTheCatMeowsOnceWhenNarrationAEnds) {
  test::StoryWorld w;
  w.toMainMenu();
  w.game.router().show("Page1100");
  w.h.frame();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  w.h.drag("Lid2", kAside, 0.3);  // during narration A: nothing
  w.h.frame();
  EXPECT_EQ(w.h.get("Lid2", "x"), 440);
  EXPECT_EQ(w.count("GarbageCan"), 0);
  EXPECT_EQ(w.count("Meow1"), 0);
  w.h.untilQuiet("Nar_Page1100A", 6);
  w.h.frame();
  EXPECT_EQ(w.count("Meow1"), 1);
  w.h.wait(1);
  EXPECT_EQ(w.count("Meow1"), 0);  // once
}

TEST_F(Cans, TheFirstLidAlwaysDropsBackOnAndAnswersOnlyOnceHome) {
  for (int i = 0; i < 2; ++i) {
    lift("Lid1", kAside);
    EXPECT_EQ(w.count("GarbageCan"), 1);
    w.h.wait(0.3);
    lift("Lid1", {700, 600});             // on its way home: ignored
    EXPECT_EQ(w.count("GarbageCan"), 0);  // the clang is over, and no second one sounds
    w.h.wait(0.5);
    EXPECT_EQ(get("Lid1", "x"), 231);
    EXPECT_EQ(get("Lid1", "y"), 343);
    EXPECT_EQ(get("Text2", "alpha"), 0);
    w.h.wait(0.6);
  }
}

TEST_F(Cans, TheSecondLidComesOffAndTheCatJumpsOutDuringNarrationB) {
  lift("Lid2", kAside);
  EXPECT_EQ(w.count("GarbageCan"), 1);
  EXPECT_EQ(get("Lid2", "index"), w.h.object("Page1100").childCount() - 1);  // raised
  w.h.wait(0.7);
  EXPECT_EQ(w.count("Nar_Page1100B"), 0);
  w.h.wait(0.06);  // landed: part two
  EXPECT_EQ(get("Lid2", "x"), 284);
  EXPECT_EQ(get("Lid2", "y"), 617);
  EXPECT_EQ(get("Lid2", "rotation"), -41);
  EXPECT_EQ(w.count("Nar_Page1100B"), 1);
  EXPECT_EQ(get("Lid1", "index"), 1);  // down among the page's art
  w.h.wait(2);                         // the fish box has landed with a clang, and the cat leaps
  EXPECT_EQ(get("FishBox", "x"), 883);
  EXPECT_EQ(get("FishBox", "y"), 630);
  EXPECT_EQ(get("FishBox", "rotation"), 0);
  EXPECT_EQ(w.count("MetalClick"), 1);
  EXPECT_EQ(w.count("Meow1"), 1);
  w.h.wait(1.5);
  EXPECT_EQ(get("Cat", "x"), 814);
  EXPECT_EQ(get("Cat", "y"), 525);
  w.h.untilQuiet("Nar_Page1100B", 6);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Cans, TheSecondLidComesOffEvenLetGoWhereItWasPickedUp) {
  const Point home = w.h.pointOn("Lid2");
  lift("Lid2", home);
  w.h.wait(0.76);
  EXPECT_EQ(get("Lid2", "x"), 284);
  EXPECT_EQ(w.count("Nar_Page1100B"), 1);
  lift("Lid2", kAside);  // never armed again
  EXPECT_EQ(get("Lid2", "x"), 284);
  EXPECT_EQ(w.count("GarbageCan"), 0);
}

TEST_F(Cans, TheCatMeowsOnEveryTapFromPartTwoOnAlsoWhileItJumps) {
  tapCat();  // hidden in its can before part two: nothing
  w.h.wait(0.6);
  EXPECT_EQ(w.count("Meow1"), 0);
  openTheCan();
  tapCat();
  EXPECT_EQ(w.count("Meow1"), 1);
  EXPECT_EQ(w.count("Nar_Page1100B"), 1);  // the meow does not stop the narration
  w.h.wait(2.3);                           // mid-leap
  ASSERT_NE(get("Cat", "x"), 814);
  ASSERT_NE(get("Cat", "x"), 440);
  w.h.wait(0.5);
  tapCat();
  tapCat();
  EXPECT_EQ(w.count("Meow1"), 2);
  w.h.wait(1.5);
  tapCat();
  EXPECT_EQ(w.count("Meow1"), 1);
}

TEST_F(Cans, LeavingDuringTheJumpStopsItAndNothingOfThePageActsLater) {
  openTheCan();
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(4);
  EXPECT_EQ(w.count("MetalClick"), 0);
  EXPECT_EQ(w.count("Meow1"), 0);
  EXPECT_EQ(w.h.screen(), "MainMenu");
}

TEST_F(Cans, AReturnFromTheBackgroundPutsBothLidsBackOn) {
  openTheCan();
  w.h.deactivate();
  w.h.frame();
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1100");
  EXPECT_EQ(get("Lid2", "x"), 440);
  EXPECT_EQ(get("Lid2", "rotation"), 0);
  EXPECT_EQ(get("Cat", "x"), 440);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1100A"), 1);
}

}  // namespace
}  // namespace md
