#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct Bucket : test::StoryPageTest {
  Bucket() : StoryPageTest("Page100") {}
};

TEST_F(Bucket, TheEntryStoresThePageAndNarratesA) {
  EXPECT_EQ(w.h.screen(), "Page100");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 100);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page100A"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  EXPECT_EQ(get("BackArrow", "visible"), 1);
}

TEST_F(Bucket, CannotBeLiftedBeforeNarrationAEnds) {
  w.h.drag("Bucket", {684, 200});
  w.h.frame();
  EXPECT_EQ(get("Bucket", "y"), 537);
}

TEST_F(Bucket, ALiftShortOfTheLineFallsBackHomeAndCanBeLiftedAgain) {
  untilNarrationAEnds();
  w.h.drag("Bucket", {600, 500 - 150});  // its origin rises by as much as the finger
  w.h.frame();
  EXPECT_EQ(get("Bucket", "x"), 684);  // it stays on its line
  EXPECT_GT(get("Bucket", "y"), 280);
  EXPECT_EQ(w.count("BucketDrop"), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Bucket", "y"), 537);
  EXPECT_EQ(get("Text2", "alpha"), 0);
}

TEST_F(Bucket, AboveTheLineTheDragEndsWithTheFingerDownAndPartTwoBegins) {
  untilNarrationAEnds();
  w.h.hold("Bucket", {700, 100}, 0.5);
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  w.h.wait(1.5);
  EXPECT_EQ(get("Bucket", "y"), -209);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(w.count("Nar_Page100B"), 1);
  w.h.release({700, 100});
  w.h.frame();
  EXPECT_EQ(get("Bucket", "y"), -209);  // the later release does nothing
  w.h.untilQuiet("Nar_Page100B", 5);
  w.h.frame();
  EXPECT_EQ(w.count("FrogCroak"), 1);  // the frog performs once
  w.h.wait(1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), w.game.router().has("Page1") ? "Page1" : "MainMenu");
}

TEST_F(Bucket, TheBackArrowWorksAtOnceAndNothingOfThePageActsLater) {
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(5);  // narration A ends on the menu: the page never advances
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(get("BackArrow", "visible"), 0);
}

TEST_F(Bucket, TheHintHopsUntilTheFirstPress) {
  untilNarrationAEnds();
  w.h.wait(2.1);
  EXPECT_LT(get("Bucket", "y"), 537);  // hopping
  w.h.wait(1);
  w.h.drag("Bucket", {684, 400}, 0.2);
  w.h.wait(3);
  EXPECT_EQ(get("Bucket", "y"), 537);  // home, and the hint stays stopped
  w.h.wait(3);
  EXPECT_EQ(get("Bucket", "y"), 537);
}

}  // namespace
}  // namespace md

namespace md {
namespace {

TEST(BucketReturn, AReturnFromTheBackgroundStartsThePageAfreshWithTheArrowDown) {
  test::StoryWorld w;
  w.toMainMenu();
  w.game.router().show("Page100");
  w.h.frame();
  w.h.untilQuiet("Nar_Page100A", 6);
  w.h.drag("Bucket", {684, 100}, 0.3);
  w.h.untilQuiet("Nar_Page100B", 6);
  w.h.wait(1.2);
  ASSERT_EQ(w.h.get("NextArrow", "y"), 685);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  EXPECT_EQ(w.h.get("NextArrow", "y"), 854);
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page100");
  EXPECT_EQ(w.h.get("Bucket", "y"), 537);
  EXPECT_EQ(w.h.get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page100A"), 1);
}

}  // namespace
}  // namespace md
