#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct Poster : test::StoryPageTest {
  Poster() : StoryPageTest("Page1200") {}
  std::int64_t poster() { return w.store.get("My_LostPoster").value_or(-1); }
  // Drags the poster by its middle so that its origin ends at `to`, and lets go.
  void dropPosterAt(Point to) { w.h.drag("PosterA", to, 0.2); }
  void hang() {
    untilNarrationAEnds();
    dropPosterAt({846, 388});
    w.h.wait(1.1);
  }
  // Drags nail N so that its origin ends at `to`, and lets go.
  void dropNail(int n, Point to, double seconds = 0.2) {
    w.h.drag("NailA" + std::to_string(n), to, seconds);
  }
  std::string nail(int n) { return "PosterB.Nail" + std::to_string(n); }
};

TEST_F(Poster, TheEntryStoresThePageAndOnlyTheEndOfNarrationAArmsThePoster) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1200);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page1200A"), 1);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
  dropPosterAt({846, 388});
  w.h.wait(1);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
  EXPECT_EQ(get("PosterA", "x"), 751);     // it never left the ground
  EXPECT_EQ(get("PosterA", "scaleX"), 1);  // nor does it pulse yet
}

TEST_F(Poster, ThePosterHangsHighAnywhereAndLowerOnlyOnItsOwnPlace) {
  struct Case {
    const char* what;
    Point origin;
    bool hangs;
  };
  const Case cases[] = {
      {"as high as the line, far from its place", {200, 484}, true},
      {"just below the line, far from its place", {200, 485}, false},
      {"below the line on its place", {846, 530}, true},
      {"below the line on a nail of its place", {746, 516}, false},  // not the place's own art
  };
  for (const Case& c : cases) {
    enter();
    untilNarrationAEnds();
    dropPosterAt(c.origin);
    w.h.frame();
    EXPECT_EQ(w.count("PosterSound"), c.hangs ? 1 : 0) << c.what;
    w.h.wait(1);
    EXPECT_EQ(get("PosterB", "alpha"), c.hangs ? 1 : 0) << c.what;
    EXPECT_EQ(get("NailA1", "alpha"), c.hangs ? 1 : 0) << c.what;
    if (!c.hangs) {
      EXPECT_EQ(get("PosterA", "x"), 751) << c.what;
      EXPECT_EQ(get("PosterA", "y"), 651) << c.what;
    }
  }
}

TEST_F(Poster, AMissedPosterSpringsHomeSilentlyPulsesAgainAndCanBeHungOnceHome) {
  untilNarrationAEnds();
  w.h.wait(0.25);
  EXPECT_LT(get("PosterA", "scaleX"), 1);  // the hint pulses
  w.h.hold("PosterA", {300, 600}, 0.2);
  const double held = get("PosterA", "scaleX");
  w.h.wait(0.3);
  EXPECT_EQ(get("PosterA", "scaleX"), held);  // the hint stops while it is held
  w.h.release({300, 600});
  w.h.frame();
  EXPECT_EQ(w.h.playing().find("PosterSound"), std::string::npos);
  EXPECT_EQ(w.h.playing().find("MetalClick"), std::string::npos);
  dropPosterAt({846, 388});  // still on its way home: the press does nothing
  w.h.wait(0.6);
  EXPECT_EQ(get("PosterA", "x"), 751);
  EXPECT_EQ(get("PosterA", "y"), 651);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
  w.h.wait(0.45);
  EXPECT_LT(get("PosterA", "scaleX"), 0.9);  // pulsing again
  dropPosterAt({846, 388});
  w.h.wait(1.1);
  EXPECT_EQ(get("PosterB", "alpha"), 1);
}

TEST_F(Poster, TheNailsCannotBeTouchedBeforeThePosterHangs) {
  untilNarrationAEnds();
  dropNail(2, {846, 300});
  w.h.wait(0.6);
  EXPECT_EQ(get("NailA2", "x"), 532);
  EXPECT_EQ(get("NailA2", "y"), 666);
  EXPECT_EQ(get("NailA2", "alpha"), 0);
  EXPECT_EQ(w.count("HammerSound"), 0);
}

TEST_F(Poster, ANailGoesInOnlyHighAndFarRightEnough) {
  struct Case {
    int nail;
    Point origin;
    bool in;
  };
  const Case cases[] = {
      {2, {630, 565}, true},  {2, {629, 565}, false},
      {4, {630, 566}, false}, {1, {879, 420}, true},   // nails 1 and 3 need only be lifted
      {3, {974, 500}, true},  {2, {532, 300}, false},  // nails 2 and 4 must go right too
  };
  const double homes[] = {879, 532, 974, 620};
  for (const Case& c : cases) {
    enter();
    hang();
    const std::string loose = "NailA" + std::to_string(c.nail);
    dropNail(c.nail, c.origin);
    w.h.frame();
    EXPECT_EQ(w.count("HammerSound"), c.in ? 1 : 0) << loose << " " << c.origin.x;
    EXPECT_EQ(w.count("MetalClick"), c.in ? 0 : 1) << loose << " " << c.origin.x;
    w.h.wait(0.6);
    EXPECT_EQ(get(nail(c.nail), "alpha"), c.in ? 1 : 0) << loose;
    if (c.in) {
      EXPECT_EQ(get(loose, "index"), 0);  // beneath all the art of the screen
      const double frame = get(loose, "frame");
      w.h.wait(0.5);
      EXPECT_EQ(get(loose, "frame"), frame);  // its twinkle has stopped
    } else {
      EXPECT_EQ(get(loose, "x"), homes[c.nail - 1]);
      EXPECT_EQ(get(loose, "y"), 666);
      dropNail(c.nail, {900, 400});  // home again: it can be tried again
      w.h.wait(0.6);
      EXPECT_EQ(get(nail(c.nail), "alpha"), 1) << loose;
    }
  }
}

TEST_F(Poster, TheNailHintPulsesStopsWhileANailIsHeldAndStartsAfresh) {
  hang();
  w.h.wait(0.25);
  EXPECT_LT(get("NailA3", "scaleX"), 1);
  w.h.hold("NailA2", {700, 400}, 0.2);
  const double held = get("NailA3", "scaleX");
  w.h.wait(0.3);
  EXPECT_EQ(get("NailA3", "scaleX"), held);
  w.h.release({700, 400});
  w.h.frame();
  w.h.frame();
  EXPECT_GT(get("NailA3", "scaleX"), held + 0.05);  // from its beginning, at full size
  w.h.wait(0.25);
  EXPECT_LT(get("NailA3", "scaleX"), 0.9);
  // A nail coming home while another is held leaves the hint resting.
  dropNail(4, {620, 600}, 0.1);
  w.h.hold("NailA1", {800, 600}, 0.1);
  const double holding = get("NailA3", "scaleX");
  w.h.wait(0.6);
  EXPECT_EQ(get("NailA4", "y"), 666);
  EXPECT_EQ(get("NailA3", "scaleX"), holding);
}

TEST_F(Poster, TheFourthNailFinishesThePosterStoresItAndTheArrowLeadsToTheBoard) {
  hang();
  const int order[] = {3, 2, 4, 1};  // any order
  for (int n : order) {
    EXPECT_EQ(get("Text2", "alpha"), 0);
    EXPECT_EQ(poster(), 0);
    dropNail(n, {700 + 40.0 * n, 300});
    w.h.wait(n == 1 ? 0.3 : 0.6);
  }
  EXPECT_EQ(w.count("Nar_Page1200B"), 0);  // the last nail's fade runs on
  w.h.wait(0.8);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1200B"), 1);
  EXPECT_EQ(poster(), 1);
  w.h.tap("Text2");  // during narration B: nothing
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1200B"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page1200B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  EXPECT_EQ(w.count("Nar_Page1200B"), 0);
  w.h.tap("Text2");
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1200B"), 1);  // the replay
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  EXPECT_EQ(w.h.get("Fence.Poster", "alpha"), 1);
}

TEST_F(Poster, PartTwoComesOnceWhenTwoNailFadesEndCloseTogether) {
  hang();
  dropNail(1, {879, 400});
  dropNail(2, {700, 400});
  w.h.wait(0.7);
  dropNail(3, {974, 400}, 0.05);
  dropNail(4, {760, 400}, 0.05);  // its fade runs on as the third one's ends
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1200B"), 0);
  EXPECT_EQ(poster(), 0);
  w.h.wait(1);
  EXPECT_EQ(w.count("Nar_Page1200B"), 1);  // one narration B, not one per fade
  EXPECT_EQ(poster(), 1);
}

TEST_F(Poster, LeavingBeforeTheFourthNailKeepsTheStoreAndTheNextVisitStartsWithThePoster) {
  hang();
  dropNail(1, {879, 400});
  dropNail(3, {974, 400});
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(poster(), 0);
  w.h.wait(3);  // nothing of the page acts on the menu
  EXPECT_EQ(w.h.screen(), "MainMenu");
  enter();
  EXPECT_EQ(get("PosterA", "alpha"), 1);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
  EXPECT_EQ(get(nail(1), "alpha"), 0);
  EXPECT_EQ(get("NailA1", "alpha"), 0);
  dropPosterAt({846, 388});  // armed again only after narration A
  w.h.wait(1);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
}

TEST_F(Poster, AReturnFromTheBackgroundStartsThePageAfresh) {
  hang();
  dropNail(2, {700, 400});
  w.h.wait(0.6);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1200");
  EXPECT_EQ(w.count("Nar_Page1200A"), 1);
  EXPECT_EQ(get("PosterA", "x"), 751);
  EXPECT_EQ(get("PosterB", "alpha"), 0);
  EXPECT_EQ(get(nail(2), "alpha"), 0);
  EXPECT_EQ(poster(), 0);
}

}  // namespace
}  // namespace md
