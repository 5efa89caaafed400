#include <gtest/gtest.h>

#include <cmath>

#include "story_page_test.h"

namespace md {
namespace {

// The spyglass rests at (481, 669); its lens window stands 142 to the left of and 130 above it.
constexpr Point kHome{481, 669};
constexpr Point kLens{142, 130};

struct Spyglass : test::StoryPageTest {
  Spyglass() : StoryPageTest("Page1600", {}, Music::Faded) {}
  void expectAt(const char* path, Point p) {
    EXPECT_NEAR(get(path, "x"), p.x, 1e-6) << path;
    EXPECT_NEAR(get(path, "y"), p.y, 1e-6) << path;
  }
  // The round lens window covers the whole of the skunk's spot, its face.
  bool lensOnHidingPlace() {
    const DisplayObject& lens = w.h.object("DragMask");
    const auto spot = w.h.object("HotSpot").bounds();
    if (!spot) return false;
    for (Point p : {Point{spot->x, spot->y}, Point{spot->right(), spot->y},
                    Point{spot->x, spot->bottom()}, Point{spot->right(), spot->bottom()}}) {
      if (!lens.artHitLocal(lens.canvasToLocal(p))) return false;
    }
    return true;
  }
  bool found() { return w.h.sounding("Nar_Page1600B"); }
  void take() {
    w.h.press(w.h.pointOn("Spyglass"));
    w.h.frame();
  }
  void moveTo(Point p) {
    w.h.move(p);
    w.h.frame();
  }
  void letGo(Point p) {
    w.h.release(p);
    w.h.frame();
  }
  void expectLensHidden() {
    EXPECT_EQ(get("DragMask", "visible"), 0);
    EXPECT_EQ(get("DragMovie", "visible"), 0);
  }
};

TEST_F(Spyglass, TheEntryDressesDorranHidesTheLensAndWaitsForNarrationA) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1600);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page1600A"), 1);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), w.game.selectedShirt());
  expectLensHidden();
  expectAt("DragMask", Point{kHome.x - kLens.x, kHome.y - kLens.y});
  EXPECT_EQ(get("Spyglass", "frame"), 1);
  // The soft companions of the words lie above them and let every press through to them.
  EXPECT_EQ(w.rt.stage().pressTargetAt(w.h.pointOn("Text1")), &w.h.object("Text1"));
  EXPECT_EQ(get("Text1Blur", "alpha"), 1);
  EXPECT_EQ(get("Text2Blur", "alpha"), 0);

  w.h.drag("Spyglass", {880, 560}, 0.5);  // during narration A: nothing moves, nothing is found
  w.h.frame();
  expectAt("Spyglass", kHome);
  expectLensHidden();
  w.h.untilQuiet("Nar_Page1600A", 5);
  w.h.wait(1);
  EXPECT_FALSE(found());
  EXPECT_EQ(get("Text2", "alpha"), 0);
}

TEST_F(Spyglass, TheSkunkIsFoundTheFirstFrameTheLensCoversItsFaceAndTheDragGoesOn) {
  untilNarrationAEnds();
  take();
  EXPECT_EQ(get("Spyglass", "frame"), 2);
  EXPECT_EQ(get("DragMask", "visible"), 1);
  EXPECT_EQ(get("DragMovie", "visible"), 1);
  // Along the meadow towards the grass, a little each frame: the lens window keeps its place
  // beside the spyglass, and the skunk is found exactly when the window first covers its face.
  bool wasFound = false;
  for (double x = 500; x <= 1100 && !wasFound; x += 12) {
    moveTo({x, 600});
    expectAt("DragMask", Point{x - kLens.x, 600 - kLens.y});
    wasFound = found();
    ASSERT_EQ(wasFound, lensOnHidingPlace()) << x;
  }
  ASSERT_TRUE(wasFound);
  EXPECT_EQ(w.rt.input().dragged(), &w.h.object("Spyglass"));  // still in the hand
  moveTo({300, 450});
  expectAt("Spyglass", Point{300, 450});
  EXPECT_EQ(get("DragMovie", "visible"), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(get("Text2Blur", "alpha"), 1);
  EXPECT_EQ(get("Text1Blur", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1600B"), 1);  // found once

  w.h.untilQuiet("Nar_Page1600B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);  // the arrow rises with the spyglass still held
  letGo({300, 450});
  w.h.wait(0.6);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Spyglass, EveryReleaseClicksHidesTheLensAndSpringsHomeWhereItIsTakenAgain) {
  untilNarrationAEnds();
  take();
  moveTo({300, 420});
  letGo({300, 420});
  EXPECT_EQ(w.count("MetalClick"), 1);
  expectLensHidden();
  EXPECT_EQ(get("Spyglass", "frame"), 1);
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  // On its way home it ignores presses.
  w.h.press(w.h.pointOn("Spyglass"));
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  EXPECT_EQ(get("Spyglass", "frame"), 1);
  w.h.release({0, 0});
  w.h.wait(0.5);
  expectAt("Spyglass", kHome);
  expectAt("DragMask", Point{kHome.x - kLens.x, kHome.y - kLens.y});
  EXPECT_FALSE(found());
  take();  // home: it answers again
  EXPECT_EQ(get("Spyglass", "frame"), 2);
  EXPECT_EQ(get("DragMovie", "visible"), 1);
}

// Held to the right of the grass, the window short of the skunk's face.
constexpr Point kPastTheGrass{1147, 523};
// Held so that the lens window stands on the skunk's face.
constexpr Point kOnTheSkunk{1014, 552};

// Springing home, the hidden window sweeps past the skunk in a frame or two: what the lens
// never showed is not found. Found in the lens, the skunk stays in the parted grass of the
// picture itself after the release, and the spyglass still shows its view.
TEST_F(Spyglass, WhatTheLensFoundStaysInThePictureAndNothingIsFoundUnseen) {
  untilNarrationAEnds();
  take();
  moveTo(kPastTheGrass);
  EXPECT_FALSE(lensOnHidingPlace());
  letGo(kPastTheGrass);
  w.h.wait(0.6);
  EXPECT_FALSE(found());
  expectAt("Spyglass", kHome);
  take();
  moveTo(kOnTheSkunk);
  EXPECT_TRUE(found());
  letGo(kOnTheSkunk);
  w.h.wait(0.6);
  expectLensHidden();
  EXPECT_EQ(get("TallGrass", "alpha"), 0);
  EXPECT_EQ(get("FoundSkunk", "alpha"), 1);
  take();
  EXPECT_EQ(get("DragMovie", "visible"), 1);
  moveTo({900, 500});
  EXPECT_EQ(w.count("Nar_Page1600B"), 1);
}

TEST_F(Spyglass, TheBackArrowAsTheSpyglassSpringsHomeLeavesAndNothingOfThePageActsLater) {
  untilNarrationAEnds();
  take();
  moveTo(kPastTheGrass);
  w.h.release(kPastTheGrass);
  w.h.tap("BackArrow");  // in the frame of the release, before the way home meets the grass
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Nar_Page1600B"), 0);
}

TEST_F(Spyglass, AReturnFromTheBackgroundStartsThePageAfresh) {
  untilNarrationAEnds();
  take();
  moveTo(kOnTheSkunk);  // found, and still held
  ASSERT_TRUE(found());
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1600");
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  expectAt("Spyglass", kHome);
  EXPECT_EQ(get("Spyglass", "frame"), 1);
  expectLensHidden();
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(get("Text1Blur", "alpha"), 1);
  EXPECT_EQ(w.count("Nar_Page1600A"), 1);
  EXPECT_EQ(w.count("Nar_Page1600B"), 0);
}

// Wherever the lens comes from, on the frame the skunk is found the lens shows it: the lens's
// centre is near the skunk's face. The way in from the left that once found only grass finds
// nothing until the lens is on the skunk.
TEST_F(Spyglass, TheSkunkIsFoundOnlyInTheLens) {
  const Point face{872, 422};
  const std::pair<Point, Point> ways[] = {
      {{700, 565}, {852, 565}},   {{1100, 300}, {1014, 552}}, {{1000, 750}, {1014, 552}},
      {{1140, 700}, {1014, 552}}, {{700, 300}, {1014, 552}},
  };
  for (const auto& [from, to] : ways) {
    w.game.router().show("Page1600");
    w.h.frame();
    untilNarrationAEnds();
    take();
    moveTo(from);
    const bool wasFound = w.moveUntil(from, to, [this] { return found(); });
    const bool ontoTheFace = to.x > 900;
    ASSERT_EQ(wasFound, ontoTheFace) << from.x << "," << from.y;
    const Point lens = w.h.object("DragMask").position();
    if (wasFound) {
      EXPECT_LT(std::hypot(lens.x - face.x, lens.y - face.y), 75) << from.x;
    }
    letGo(to);
    w.h.wait(0.6);
  }
}

}  // namespace
}  // namespace md
