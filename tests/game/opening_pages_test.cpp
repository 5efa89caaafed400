#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

// A new story from the main menu's Play through the three opening pages.
struct Opening : ::testing::Test {
  test::StoryWorld w;
  void SetUp() override {
    w.toMainMenu();
    w.h.tap("Title.PlayButton");
    w.h.frame();
  }
  double get(const std::string& path, const char* prop) { return w.h.get(path, prop); }
  void completeWithArrow() {
    w.h.wait(1.1);
    w.h.tap("NextArrow");
    w.h.frame();
  }
};

TEST_F(Opening, PageFiveIntroducesThenWaitsForTheShiningSpot) {
  EXPECT_EQ(w.h.screen(), "Page5");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 0);
  EXPECT_EQ(w.h.var("My_FirstRun"), 1);
  EXPECT_EQ(w.count("Nar_ThisIsTheStory"), 1);
  EXPECT_EQ(get("TextOpening", "alpha"), 1);  // its words on the card while it is read
  EXPECT_EQ(get("Text1", "alpha"), 0);
  w.h.wait(0.5);
  w.h.press({600, 100});  // on Text1 during the opening narration: nothing
  w.h.frame();
  w.h.release({600, 100});
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page5A"), 0);
  w.h.wait(2.5);
  EXPECT_EQ(get("Mibbet", "y"), 571);
  EXPECT_EQ(get("Mibbet", "frame"), 2);
  EXPECT_EQ(get("Dorran", "y"), 385);
  w.h.untilQuiet("Nar_ThisIsTheStory", 5);
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page5A"), 1);
  EXPECT_EQ(w.count("MapLoop"), 0);  // no music before the spot is tapped
  w.h.wait(0.8);
  EXPECT_EQ(get("TextOpening", "alpha"), 0);
  EXPECT_EQ(get("Text1", "alpha"), 1);
  w.h.untilQuiet("Nar_Page5A", 5);
  w.h.wait(1.6);
  w.h.tap("Highlighter");
  w.h.frame();
  EXPECT_EQ(w.count("MapLoop"), 1);
  EXPECT_EQ(w.count("Nar_Page5B"), 1);
  w.h.tap("Text1");  // now it replays B, even while B plays
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page5B"), 2);
  w.h.untilQuiet("Nar_Page5B", 5);
  w.h.frame();
  EXPECT_EQ(w.count("CatPurr"), 1);
  completeWithArrow();
  EXPECT_EQ(w.h.screen(), "Page6");
  EXPECT_EQ(get("NextArrow", "y"), 854);  // back out of view at once
}

TEST_F(Opening, LeavingPageFiveEarlyEndsWithTheMenuSong) {
  w.h.wait(0.5);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(1.1);
  EXPECT_EQ(w.count("MenuSong"), 1);
  EXPECT_EQ(w.count("MapLoop"), 0);
}

TEST_F(Opening, TheThreePagesLeadOnToTheBoardInFirstRunMode) {
  w.h.untilQuiet("Nar_ThisIsTheStory", 6);
  w.h.untilQuiet("Nar_Page5A", 6);
  w.h.wait(0.1);
  w.h.tap("Highlighter");
  w.h.untilQuiet("Nar_Page5B", 6);
  completeWithArrow();
  ASSERT_EQ(w.h.screen(), "Page6");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 6);
  w.h.untilQuiet("Nar_Page6A", 6);
  w.h.frame();
  w.h.tap("Butterfly1");
  w.h.wait(2.8);  // the flight; then part two
  EXPECT_EQ(get("Mibbet2", "visible"), 1);
  EXPECT_EQ(w.count("Nar_Page6B"), 1);
  w.h.untilQuiet("Nar_Page6B", 6);
  w.h.tap("Text2");  // its words share the card with the first text's: a tap reads B again
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page6B"), 1);
  completeWithArrow();
  ASSERT_EQ(w.h.screen(), "Page7");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 7);
  w.h.untilQuiet("Nar_Page7A", 6);
  w.h.wait(3.2);
  w.h.tap("Mibbet");  // before her walk-in ends: accepted
  w.h.wait(3.05);
  EXPECT_EQ(w.count("Nar_Page7B"), 1);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 5);
  w.h.untilQuiet("Nar_Page7B", 6);
  completeWithArrow();
  EXPECT_EQ(w.h.var("My_FirstRun"), 1);
  EXPECT_EQ(w.h.screen(), w.game.router().has("Page1") ? "Page1" : "MainMenu");
}

}  // namespace
}  // namespace md
