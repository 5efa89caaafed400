#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

// The flashlight lies at (850, 655), turned 34 degrees; held, it points straight up.
constexpr Point kHome{850, 655};

struct Flashlight : test::StoryPageTest {
  Flashlight() : StoryPageTest("Page2100", {}, Music::Faded) {}
  void expectAt(const char* path, Point p) {
    EXPECT_NEAR(get(path, "x"), p.x, 1e-6) << path;
    EXPECT_NEAR(get(path, "y"), p.y, 1e-6) << path;
  }
  void expectHome() {
    expectAt("Flashlight", kHome);
    EXPECT_NEAR(get("Flashlight", "rotation"), 34, 1e-6);
  }
  bool onHidingPlace() {
    const auto torch = w.h.object("Flashlight").bounds();
    const auto spot = w.h.object("HotSpot").bounds();
    return torch && spot && torch->overlaps(*spot);
  }
  bool found() { return w.h.sounding("Nar_Page2100B"); }
  void take() {
    w.h.press(w.h.pointOn("Flashlight"));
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
  void expectLight(bool on) {
    for (const char* path : {"Racoon", "Mask", "SoftMask", "Lamplight"}) {
      EXPECT_EQ(get(path, "visible"), on ? 1 : 0) << path;
    }
  }
};

TEST_F(Flashlight, TheEntryDressesDorranKeepsTheGardenDarkAndWaitsForNarrationA) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.count("Nar_Page2100A"), 1);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), w.game.selectedShirt());
  EXPECT_EQ(get("LitDorran.MyShirt", "frame"), w.game.selectedShirt());  // and in the light
  expectLight(false);
  expectHome();
  EXPECT_EQ(get("Flashlight.Glow", "alpha"), 0);

  w.h.drag("Flashlight", {600, 650}, 0.5);  // during narration A: nothing moves, nothing is found
  w.h.frame();
  expectHome();
  expectLight(false);
  EXPECT_EQ(w.count("FlashlightDrop"), 0);
  w.h.untilQuiet("Nar_Page2100A", 5);
  w.h.wait(1);
  EXPECT_FALSE(found());
}

TEST_F(Flashlight, ShiningOnTheBushFindsTheRaccoonAndTheLightStaysInTheHand) {
  untilNarrationAEnds();
  take();
  EXPECT_EQ(w.count("FlashlightDrop"), 1);  // it clicks on at once
  EXPECT_EQ(get("Flashlight", "rotation"), 0);
  expectLight(true);
  w.h.wait(0.5);
  EXPECT_EQ(get("Flashlight.Glow", "alpha"), 1);
  // Along the lawn towards the bush, a little each frame: the light keeps to the flashlight, and
  // the raccoon is found exactly when the flashlight first touches its hiding place.
  bool wasFound = false;
  for (double x = 900; x >= 100 && !wasFound; x -= 10) {
    moveTo({x, 690});
    expectAt("Mask", {x, 690});
    expectAt("SoftMask", {x, 690});
    wasFound = found();
    ASSERT_EQ(wasFound, onHidingPlace()) << x;
  }
  ASSERT_TRUE(wasFound);
  EXPECT_EQ(w.rt.input().dragged(), &w.h.object("Flashlight"));  // still in the hand
  expectLight(true);
  moveTo({300, 500});
  expectAt("SoftMask", {300, 500});
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(w.count("Nar_Page2100B"), 1);

  // The light goes out at every release; the raccoon it found stays in the picture, peeping
  // out of the bush in the dark.
  letGo({300, 500});
  expectLight(false);
  EXPECT_EQ(get("FoundRacoon", "visible"), 1);
  w.h.wait(0.6);
  expectHome();
  EXPECT_EQ(get("Flashlight.Glow", "alpha"), 0);
  EXPECT_EQ(w.count("FlashlightDrop"), 1);  // and clicks off once home
  take();                                   // after the solve it shines as before
  expectLight(true);
  w.h.untilQuiet("Nar_Page2100B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  letGo({0, 0});
  w.h.wait(0.6);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Flashlight, OnItsWayHomeItIgnoresPressesAndClicksOnceItIsThere) {
  untilNarrationAEnds();
  take();
  moveTo({1000, 300});
  w.h.wait(0.6);  // the click of the take has sounded away
  letGo({1000, 300});
  EXPECT_EQ(w.count("FlashlightDrop"), 0);  // no click as it is let go
  expectLight(false);
  w.h.wait(0.2);
  w.h.press(w.h.pointOn("Flashlight"));
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  w.h.release({0, 0});
  w.h.wait(0.3);
  expectHome();
  EXPECT_EQ(w.count("FlashlightDrop"), 1);
  EXPECT_FALSE(found());
  take();
  EXPECT_EQ(w.rt.input().dragged(), &w.h.object("Flashlight"));
}

// Let go low on the lawn left of the bush: the way home crosses the spot below it.
constexpr Point kBeyondTheBush{300, 740};

TEST_F(Flashlight, SpringingHomeBelowTheBushFindsTheRaccoonWhoStaysInView) {
  untilNarrationAEnds();
  take();
  moveTo(kBeyondTheBush);
  EXPECT_FALSE(onHidingPlace());
  letGo(kBeyondTheBush);
  EXPECT_FALSE(found());
  EXPECT_EQ(get("FoundRacoon", "visible"), 0);
  w.h.wait(0.5);
  EXPECT_TRUE(found());
  expectLight(false);
  EXPECT_EQ(get("FoundRacoon", "visible"), 1);
  expectHome();
}

// The flashlight, held, points straight up: wherever it first touches the raccoon's spot, from
// above, below-left or the sides, its beam falls on the raccoon's face and its own head stays
// below that face. The two ways in that once found him with the beam on the sky or the grass
// find nothing now.
TEST_F(Flashlight, TheRaccoonIsFoundOnlyWithTheBeamOnHisFace) {
  const Rect face{545, 380, 120, 95};
  const std::pair<Point, Point> ways[] = {
      {{600, 250}, {600, 760}},  {{350, 300}, {600, 760}}, {{900, 350}, {600, 740}},
      {{1100, 720}, {600, 720}}, {{100, 600}, {600, 700}}, {{850, 302}, {605, 303}},
  };
  for (const auto& [from, to] : ways) {
    w.game.router().show("Page2100");
    w.h.frame();
    untilNarrationAEnds();
    take();
    moveTo({1000, 200});
    moveTo(from);
    const bool wasFound = w.moveUntil(from, to, [this] { return found(); });
    const bool intoTheSpot = to.y > 600;
    ASSERT_EQ(wasFound, intoTheSpot) << from.x << "," << from.y;
    if (!wasFound) {
      letGo(to);
      continue;
    }
    const auto beam = w.h.object("Mask").bounds();
    const auto torch = w.h.object("Flashlight").bounds();
    ASSERT_TRUE(beam && torch);
    const Point centre{face.x + face.width / 2, face.y + face.height / 2};
    EXPECT_TRUE(beam->contains(centre)) << from.x << "," << from.y;
    // The flashlight's head: its box without the glow above it.
    EXPECT_GE(torch->y + 45, face.bottom()) << from.x << "," << from.y;
    letGo(to);
  }
}

TEST_F(Flashlight, TheBackArrowAsItSpringsHomeLeavesAndNothingOfThePageActsLater) {
  untilNarrationAEnds();
  take();
  moveTo(kBeyondTheBush);
  w.h.release(kBeyondTheBush);
  w.h.tap("BackArrow");  // in the frame of the release, before the way home meets the bush
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Nar_Page2100B"), 0);
  EXPECT_EQ(w.count("FlashlightDrop"), 0);  // no click from a flashlight home on another screen
}

TEST_F(Flashlight, AReturnFromTheBackgroundStartsThePageAfreshInTheDark) {
  untilNarrationAEnds();
  take();
  moveTo({600, 690});
  ASSERT_TRUE(found());
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page2100");
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  expectHome();
  expectLight(false);
  EXPECT_EQ(get("Flashlight.Glow", "alpha"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page2100A"), 1);
  EXPECT_EQ(w.count("Nar_Page2100B"), 0);
}

}  // namespace
}  // namespace md
