/*
 * Drives the main menu with taps and waits, and checks its controls, animations, sounds and the
 * screens it leads to. The fixture builds a world on a chosen store and brings it to the menu, so
 * the stored values decide what is shown there. Tests sample an animation partway and again after
 * its end. The world pointer is empty until a test calls open or makes a world itself, and that
 * must come first.
 */
#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

// Shirt count 4 and selection 3 differ on purpose, so a check on the worn shirt tells which of
// them the menu reads.
MemoryStore storedPage(int page) {
  MemoryStore s;
  for (const auto& [k, v] : std::vector<std::pair<std::string, int>>{{"My_CurrentLocation", 3},
                                                                     {"My_CurrentPage", page},
                                                                     {"My_ShirtCount", 4},
                                                                     {"My_ShirtSelection", 3},
                                                                     {"My_LostPoster", 0}}) {
    s.set(k, v);
  }
  return s;
}

struct Menu : ::testing::Test {
  // Held by pointer so that one test can replace the whole world for each of its cases.
  std::unique_ptr<StoryWorld> w;
  void open(MemoryStore store = {}) {
    w = std::make_unique<StoryWorld>(std::move(store));
    w->toMainMenu();
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
};

TEST_F(Menu, TheStartOverControlShowsOnlyForAStoryUnderWay) {
  // Pages 0 and 5 count as no story under way, though a page is stored for both.
  const std::pair<int, bool> cases[] = {{0, false}, {5, false}, {1, true}, {700, true}};
  for (const auto& [page, shown] : cases) {
    open(storedPage(page));
    EXPECT_EQ(get("StartOver", "visible"), shown ? 1 : 0) << page;
    EXPECT_EQ(get("MyShirt", "frame"), 3) << page;  // the shirt he wears
  }
}

TEST_F(Menu, TheLogoSpinsThreeTurnsWithTheEyesFollowingAndOnlyOnceAtATime) {
  open();
  w->h.tap("Title.Spinner");
  w->h.frame();
  EXPECT_EQ(w->count("SpinnerArrow"), 1);
  EXPECT_EQ(get("Face.Expression", "frame"), 3);
  w->h.wait(0.5);
  EXPECT_NEAR(get("DorranEyes.Pupils", "x"), 5, 1e-6);
  EXPECT_NEAR(get("MibbetEyes.Pupils", "y"), -4, 1e-6);
  w->h.tap("Title.Spinner");  // during the spin: nothing
  w->h.wait(1.6);
  // Three turns of 360 degrees. A spin restarted by the second tap would add to the sound count or
  // still be turning here.
  EXPECT_EQ(get("Title.Arrow", "rotation"), 1080);
  EXPECT_EQ(w->count("SpinnerArrow"), 0);
  w->h.wait(0.5);
  EXPECT_EQ(get("DorranEyes.Pupils", "x"), 0);
  EXPECT_EQ(get("Face.Expression", "frame"), 2);
  // Again: three turns from the drawn angle, not from where it stopped.
  w->h.tap("Title.Spinner");
  w->h.wait(1);
  // Had the second spin gone on from 1080, the angle would already be above it.
  EXPECT_LT(get("Title.Arrow", "rotation"), 1080);
  EXPECT_GT(get("Title.Arrow", "rotation"), 500);
}

TEST_F(Menu, PlayOpensTheFirstPageWhileTheMenuSongFadesAwayOverThreeAndAHalfSeconds) {
  open();
  w->h.tap("Title.Spinner");
  w->h.wait(0.5);
  w->h.tap("Title.PlayButton");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page5");  // no story under way
  w->h.wait(2);
  // The song outlives the menu and is still fading on the new page; 2 of the 3.5 seconds have
  // passed.
  EXPECT_LT(w->audio.volume(w->game.sounds().held(Sounds::Channel::Music)), 0.5);
  w->h.wait(1.6);
  EXPECT_EQ(w->count("MenuSong"), 0);
  EXPECT_EQ(w->h.var("My_MusicPlaying"), 0);
}

TEST_F(Menu, PlayResumesAStoryUnderWay) {
  open(storedPage(700));
  w->h.tap("Title.PlayButton");
  w->h.frame();
  // A resumed story passes through this screen before its stored page opens.
  EXPECT_EQ(w->h.screen(), "FindPlace");
  w->h.untilScreen("Page700", 3);
  EXPECT_EQ(w->h.screen(), "Page700");
}

TEST_F(Menu, TheSlideTakesTheControlsAwayAndBringsThemBackAtOnce) {
  open(storedPage(700));
  w->h.tap("Brisklane");
  w->h.wait(0.5);
  w->h.tap("Title.Spinner");  // moving down: the title's controls are released
  w->h.wait(0.1);
  EXPECT_EQ(w->count("SpinnerArrow"), 0);
  w->h.wait(4);
  // The slider travels 760 down from its resting y of 768, where the closing at the end must bring
  // it back.
  EXPECT_EQ(get("MainSlider", "y"), 1528);
  EXPECT_EQ(get("MainSlider", "x"), 1152);
  w->h.tap("SlideCloseButton");
  w->h.wait(1.5);
  w->h.tap("Title.Spinner");  // moving up: they work again already
  w->h.wait(0.1);
  EXPECT_EQ(w->count("SpinnerArrow"), 1);
  w->h.wait(3);
  EXPECT_EQ(get("MainSlider", "y"), 768);
}

TEST_F(Menu, TheSlideLeavesAHiddenStartOverHidden) {
  // An empty store means no story under way, so bringing the controls back must not reveal this
  // one.
  open();
  w->h.tap("Brisklane");
  w->h.wait(4.5);
  w->h.tap("SlideCloseButton");
  w->h.wait(4.5);
  EXPECT_EQ(get("StartOver", "visible"), 0);
}

TEST_F(Menu, ThePromoPictureShowsOneOfFramesTwoToEleven) {
  // The ten frames share the range from 0 to 1 equally: 0.42 * 10 rounds down to 4, and 4 + 2
  // gives frame 6. At 0.999 it is 9 + 2 = 11, the last.
  const std::pair<double, int> cases[] = {{0.0, 2}, {0.42, 6}, {0.999, 11}};
  for (const auto& [r, frame] : cases) {
    w = std::make_unique<StoryWorld>();
    // The menu's entry is the first to draw from the random source.
    w->h.queueRandom(r);
    w->toMainMenu();
    EXPECT_EQ(get("PromoIcons_7", "frame"), frame) << r;
  }
}

}  // namespace
}  // namespace md
