#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

// Open water in each pool, clear of the stones, the falls and the lily pads.
constexpr Point kLayer1{560, 640};
constexpr Point kLayer2{380, 500};
constexpr Point kLayer3{260, 345};
constexpr Point kGrass{90, 600};

struct Pond : test::StoryPageTest {
  Pond() : StoryPageTest("Page500", {}, Music::Faded) {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  // Tosses a penny and lets it go there; the release lands on the next frame.
  void toss(const char* penny, Point to) {
    w.h.drag(penny, to, 0.3);
    w.h.frame();
  }
};

TEST(PondEntry, StoresThePageNarratesADressesDorranAndKeepsThePenniesStill) {
  MemoryStore store;
  store.set("My_ShirtCount", 4);
  store.set("My_ShirtSelection", 4);
  test::StoryWorld w(std::move(store));
  w.toMainMenu();
  w.game.router().show("Page500");
  w.h.frame();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 500);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page500A"), 1);
  EXPECT_EQ(w.h.get("Dorran.MyShirt", "frame"), 4);
  w.h.drag("Penny1", kLayer1, 0.3);  // during narration A: nothing
  w.h.frame();
  EXPECT_EQ(w.h.get("Penny1", "x"), 834);
  EXPECT_EQ(w.h.get("Penny1", "y"), 642);
  EXPECT_EQ(w.count("WaterSplash"), 0);
}

TEST_F(Pond, TheSecondPennyInTheWaterStartsPartTwoBeforeItsSplash) {
  w.h.tap("Text1");  // the text on top of the card replays A
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page500A"), 1);
  toss("Penny1", kLayer1);
  EXPECT_EQ(w.count("WaterSplash"), 1);
  w.h.wait(2.5);  // one penny in the water is not enough, however long
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page500B"), 0);

  toss("Penny2", kLayer2);
  // Narration B began first; the splash then took the foreground slot and B plays on beside it.
  EXPECT_EQ(w.h.playing(), "Nar_Page500B:1.00 WaterSplash:1.00");
  w.h.wait(0.5);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page500B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("Text2");
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page500B"), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Pond, EachPennySinksToItsOwnRestingPointInEachWater) {
  struct Case {
    const char* penny;
    Point drop;
    Point rest;
    double scaleY;
  };
  const Case cases[] = {
      {"Penny1", kLayer1, {608, 578}, 0.61}, {"Penny1", kLayer2, {275, 506}, 0.61},
      {"Penny1", kLayer3, {274, 350}, 0.71}, {"Penny2", kLayer1, {458, 702}, 0.61},
      {"Penny2", kLayer2, {427, 470}, 0.61}, {"Penny2", kLayer3, {340, 334}, 0.61},
  };
  for (const Case& c : cases) {
    enter();
    untilNarrationAEnds();
    toss(c.penny, c.drop);
    EXPECT_EQ(get(c.penny, "alpha"), 1) << c.penny;  // the fade waits 0.2 s
    w.h.wait(0.3);
    EXPECT_LT(get(c.penny, "alpha"), 1) << c.penny;
    w.h.wait(0.8);
    EXPECT_EQ(get(c.penny, "x"), c.rest.x) << c.penny << " " << c.drop.y;
    EXPECT_EQ(get(c.penny, "y"), c.rest.y) << c.penny << " " << c.drop.y;
    EXPECT_EQ(get(c.penny, "scaleX"), 0.83) << c.penny;
    EXPECT_EQ(get(c.penny, "scaleY"), c.scaleY) << c.penny << " " << c.drop.y;
    EXPECT_EQ(get(c.penny, "alpha"), 0.35) << c.penny;
  }
}

TEST_F(Pond, ASunkPennyNeverAnswersAgain) {
  toss("Penny1", kLayer2);
  w.h.wait(1.2);
  toss("Penny1", kGrass);
  EXPECT_EQ(get("Penny1", "x"), 275);
  EXPECT_EQ(get("Penny1", "y"), 506);
  EXPECT_EQ(w.count("CoinDrop"), 0);
  EXPECT_EQ(w.count("Nar_Page500B"), 0);
}

TEST_F(Pond, AMissBouncesHomeWithItsSoundAndAnswersOnlyOnceHome) {
  toss("Penny2", kGrass);
  EXPECT_EQ(w.count("CoinDrop"), 1);
  EXPECT_EQ(w.count("WaterSplash"), 0);
  w.h.wait(0.3);
  const Point underway{get("Penny2", "x"), get("Penny2", "y")};
  toss("Penny2", kLayer1);  // on its way home: ignored
  EXPECT_EQ(w.count("WaterSplash"), 0);
  w.h.wait(1);
  EXPECT_NE(underway.x, 885);
  EXPECT_EQ(get("Penny2", "x"), 885);
  EXPECT_EQ(get("Penny2", "y"), 566);
  toss("Penny2", kLayer1);  // home again: it answers
  EXPECT_EQ(w.count("WaterSplash"), 1);
}

TEST_F(Pond, AnythingLyingOverTheWaterMakesTheTossAMiss) {
  // A lily pad, a waterfall's foam and the rim's stones all lie over the water.
  const Point overWater[] = {{400, 668}, {504, 568}, {832, 618}};
  for (Point at : overWater) {
    toss("Penny1", at);
    EXPECT_EQ(w.count("WaterSplash"), 0) << at.x;
    EXPECT_EQ(w.count("CoinDrop"), 1) << at.x;
    w.h.wait(1.3);
    EXPECT_EQ(get("Penny1", "x"), 834) << at.x;
  }
}

TEST_F(Pond, APennyPickedUpPassesOverThePage) {
  w.h.hold("Penny2", kLayer3, 0.3);
  EXPECT_EQ(get("Penny2", "index"), w.h.object("Page500").childCount() - 1);
  EXPECT_EQ(get("Penny2", "x"), kLayer3.x);  // its centre on the finger
  EXPECT_EQ(get("Penny2", "y"), kLayer3.y);
}

// Two quick tosses: the second lands before the first has begun to fade, and still solves it.
TEST_F(Pond, TwoQuickTossesStillSolveThePond) {
  toss("Penny1", kLayer1);
  w.h.press(w.h.pointOn("Penny2"));
  w.h.frame();
  w.h.move(kLayer3);
  w.h.frame();
  w.h.release(kLayer3);
  w.h.frame();
  EXPECT_EQ(get("Penny1", "alpha"), 1);
  EXPECT_EQ(w.count("WaterSplash"), 2);
  EXPECT_EQ(w.count("Nar_Page500B"), 1);
}

TEST_F(Pond, TheBackArrowLeavesAndNothingOfThePageActsLater) {
  toss("Penny1", kGrass);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 500);
}

TEST_F(Pond, AReturnFromTheBackgroundStartsThePondAfresh) {
  toss("Penny1", kLayer3);
  w.h.wait(1.2);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page500");
  EXPECT_EQ(get("Penny1", "x"), 834);
  EXPECT_EQ(get("Penny1", "alpha"), 1);
  w.h.untilQuiet("Nar_Page500A", 5);
  w.h.frame();
  toss("Penny2", kLayer2);  // the earlier visit's penny does not count
  w.h.wait(1.5);
  EXPECT_EQ(w.count("Nar_Page500B"), 0);
  toss("Penny1", kLayer1);
  EXPECT_EQ(w.count("Nar_Page500B"), 1);
}

}  // namespace
}  // namespace md
