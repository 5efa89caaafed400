#include <gtest/gtest.h>

#include <string>

#include "story_page_test.h"

namespace md {
namespace {

std::string butterfly(int n) { return "Butterfly" + std::to_string(n); }
std::string twin(int n) { return butterfly(n) + "B"; }

MemoryStore wearingShirt4() {
  MemoryStore s;
  s.set("My_ShirtCount", 5);
  s.set("My_ShirtSelection", 4);
  return s;
}

struct Butterflies : test::StoryPageTest {
  Butterflies() : StoryPageTest("Page1700", wearingShirt4()) {}
  void tap(int n) {
    w.h.tap(butterfly(n));
    w.h.frame();
  }
};

TEST_F(Butterflies, TheEntryStoresThePageAndTheButterfliesRestUntilNarrationAEnds) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1700);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.count("Nar_Page1700A"), 1);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 4);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(get(twin(n), "visible"), 0) << n;
    EXPECT_EQ(get(butterfly(n), "visible"), 1) << n;
  }
  tap(3);  // during narration A: nothing
  EXPECT_EQ(w.count("ButterflySong"), 0);
  EXPECT_EQ(get("Butterfly3", "visible"), 1);
}

// Each twin takes off from its butterfly's place, flies 3 s along its curve and stands at its end
// point with its turn; a single listed turn is spread over the whole flight.
TEST_F(Butterflies, ATapSendsItsTwinAlongItsOwnFlight) {
  struct Case {
    Point end;
    double endRotation;
  };
  const Case cases[] = {{{-100, 74}, -100},  {{530, -121}, 0},    {{100, -130}, -25},
                        {{-115, 141}, -121}, {{1200, -134}, -60}, {{478, -130}, -20}};
  untilNarrationAEnds();
  for (int n = 1; n <= 6; ++n) {
    const Case& c = cases[n - 1];
    const double homeX = get(butterfly(n), "x"), homeY = get(butterfly(n), "y");
    EXPECT_EQ(get(twin(n), "x"), homeX) << n;
    EXPECT_EQ(get(twin(n), "y"), homeY) << n;
    const int songs = w.count("ButterflySong");
    tap(n);
    EXPECT_EQ(w.count("ButterflySong"), songs + 1) << n;  // each tap starts it anew
    EXPECT_EQ(get(butterfly(n), "visible"), 0) << n;
    EXPECT_EQ(get(butterfly(n), "index"), 0) << n;  // beneath all other art of the screen
    EXPECT_EQ(get(twin(n), "visible"), 1) << n;
    w.h.wait(2.9);
    EXPECT_NE(get(twin(n), "x"), c.end.x) << n;
    w.h.wait(0.15);
    EXPECT_EQ(get(twin(n), "x"), c.end.x) << n;
    EXPECT_EQ(get(twin(n), "y"), c.end.y) << n;
    EXPECT_NEAR(get(twin(n), "rotation"), c.endRotation, 1e-9) << n;
  }
}

TEST_F(Butterflies, TheFirstTwinTurnsOverItsWholeFlightNotAtItsThroughPoint) {
  untilNarrationAEnds();
  tap(1);
  w.h.wait(1.5 - 2.0 / 60);  // half the time: three quarters of the way by the easing
  EXPECT_NEAR(get("Butterfly1B", "rotation"), -75, 2);
}

TEST_F(Butterflies, AButterflyFliesOffOnceAndTheOthersFlapOn) {
  untilNarrationAEnds();
  tap(2);
  w.h.press(w.h.pointOn("Butterfly2B"));  // its twin lets presses through
  w.h.frame();
  w.h.release(w.h.pointOn("Butterfly2B"));
  w.h.frame();
  EXPECT_EQ(w.count("ButterflySong"), 1);
  EXPECT_FALSE(dynamic_cast<Clip&>(w.h.object("Butterfly2")).playing());
  const double frame = get("Butterfly4", "frame");
  bool flapped = false;
  for (int i = 0; i < 30 && !flapped; ++i) {
    w.h.frame();
    flapped = get("Butterfly4", "frame") != frame;
  }
  EXPECT_TRUE(flapped);
}

TEST_F(Butterflies, SixQuickTapsSolveThePageWhenTheLastFlightEndsAndTheArrowLeadsToTheBoard) {
  untilNarrationAEnds();
  for (int n = 1; n <= 6; ++n) tap(n);
  w.h.wait(2.9);
  EXPECT_EQ(get("Text2", "alpha"), 0);  // not at the last tap
  EXPECT_EQ(w.count("Nar_Page1700B"), 0);
  w.h.wait(0.15);
  EXPECT_EQ(w.count("Nar_Page1700B"), 1);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(get(twin(n), "visible"), 0) << n;
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page1700B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(w.count("Nar_Page1700B"), 0);  // solved once
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Butterflies, FiveFlownLeaveThePageUnsolved) {
  untilNarrationAEnds();
  for (int n = 1; n <= 5; ++n) tap(n);
  w.h.wait(6);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(w.count("Nar_Page1700B"), 0);
  EXPECT_EQ(get("Butterfly6", "visible"), 1);
}

TEST_F(Butterflies, TheBackArrowInMidFlightLeavesForGood) {
  untilNarrationAEnds();
  for (int n = 1; n <= 6; ++n) tap(n);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(5);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.count("Nar_Page1700B"), 0);
}

TEST_F(Butterflies, AReturnFromTheBackgroundStartsThePageAfresh) {
  untilNarrationAEnds();
  tap(1);
  tap(4);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1700");
  EXPECT_EQ(w.count("Nar_Page1700A"), 1);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(get(butterfly(n), "visible"), 1) << n;
    EXPECT_EQ(get(twin(n), "visible"), 0) << n;
  }
  tap(1);  // narration A again first
  EXPECT_EQ(w.count("ButterflySong"), 0);
  untilNarrationAEnds();
  tap(1);
  EXPECT_EQ(w.count("ButterflySong"), 1);
}

}  // namespace
}  // namespace md
