#include <gtest/gtest.h>

#include <string>

#include "assets/sound_catalogue.h"
#include "story_world.h"

namespace md {
namespace {

// The board and the wardrobe print what the voice says while it says it, on a card of their own
// that a finger passes through.
struct Captions : ::testing::Test {
  test::StoryWorld w;
  void SetUp() override { w.toMainMenu(); }
  bool shown(const std::string& asset) {
    return w.h.get("Captions." + asset, "visible") == 1 &&
           w.h.get("Captions.CaptionCard", "visible") == 1;
  }
  bool cardShown() { return w.h.get("Captions.CaptionCard", "visible") == 1; }
};

TEST_F(Captions, TheBoardPrintsEachNarrationWhileItIsHeard) {
  w.game.router().show("Page1");
  w.h.frame();
  EXPECT_TRUE(shown("Nar_SpinAgain"));
  w.h.untilQuiet("Nar_SpinAgain", 3);
  w.h.frame();
  EXPECT_FALSE(cardShown());
  EXPECT_EQ(w.h.get("Captions.Nar_SpinAgain", "visible"), 0);
  w.h.tap("Activate");
  w.h.wait(0.6);
  w.h.queueRandom(0.5);  // four
  w.h.swipe("SpinnerSwipe", 1);
  w.h.wait(3.1);
  EXPECT_TRUE(shown("Say4"));
}

TEST_F(Captions, ALaterNarrationTakesTheCardAndTheFirstWordsGo) {
  w.game.router().show("Page3");
  w.h.frame();
  EXPECT_TRUE(shown("Nar_WhichShirt"));
  w.h.wait(0.5);
  w.h.tap("ShirtHowTo");  // the first one sinks away under the new one
  w.h.frame();
  EXPECT_TRUE(shown("Nar_ForMoreShirts"));
  EXPECT_EQ(w.h.get("Captions.Nar_WhichShirt", "visible"), 0);
  w.h.untilQuiet("Nar_ForMoreShirts", 3);
  w.h.frame();
  EXPECT_FALSE(cardShown());
}

TEST_F(Captions, ATapOnTheCardReachesWhatLiesBeneath) {
  w.game.router().show("Page3");
  w.h.frame();
  ASSERT_TRUE(cardShown());
  const auto box = w.h.object("Captions.CaptionCard").bounds();
  ASSERT_TRUE(box);
  const DisplayObject* hit = w.rt.stage().pressTargetAt(box->centre());
  for (const DisplayObject* o = hit; o; o = o->parent()) EXPECT_NE(o->name(), "Captions");
}

TEST_F(Captions, NoWordsAreLeftOnTheCardAfterATripToTheBackground) {
  w.game.router().show("Page1");
  w.h.frame();
  ASSERT_TRUE(cardShown());
  w.h.deactivate();
  w.h.frame();
  w.h.activate();
  w.h.frame();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  EXPECT_TRUE(shown("Nar_SpinAgain"));  // the board's entry speaks again, and prints again
  w.h.untilQuiet("Nar_SpinAgain", 3);
  w.h.frame();
  EXPECT_FALSE(cardShown());
}

// A caption is found by the narration's asset: one misnamed would never show.
TEST(CaptionTables, NameNarrationsOfTheCatalogue) {
  test::StoryWorld w;
  w.toMainMenu();
  for (const char* screen : {"Page1", "Page3"}) {
    w.game.router().show(screen);
    w.h.frame();
    const DisplayObject& group = w.h.object("Captions");
    for (size_t i = 0; i < group.childCount(); ++i) {
      const std::string name = group.childAt(i).name();
      if (name == "CaptionCard") continue;
      bool narration = false;
      for (const auto& s : soundCatalogue())
        narration |= s.asset == name && s.kind == SoundKind::Narration;
      EXPECT_TRUE(narration) << screen << ": " << name;
    }
  }
}

}  // namespace
}  // namespace md
