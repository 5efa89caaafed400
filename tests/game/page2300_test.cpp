#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

struct ThornBushes : test::StoryPageTest {
  ThornBushes() : StoryPageTest("Page2300") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string bush(int n) { return "Thorns" + std::to_string(n); }
  // Pushes a bush along its track to the given x, the finger still down.
  void push(int n, double x) {
    w.h.hold(bush(n), {x, get(bush(n), "y")}, 0.3);
    w.h.frame();
  }
  void pushOff(int n, double x) {
    push(n, x);
    w.h.release({x, get(bush(n), "y")});
    w.h.frame();
  }
};

TEST_F(ThornBushes, EnteringShowsDorranWonderingInTheChosenShirt) {
  w.store.set("My_ShirtCount", 6);
  w.store.set("My_ShirtSelection", 6);
  enter();
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 5);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 6);
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2300);
}

TEST_F(ThornBushes, ABushHeldPastAnEdgeTumblesAwayWithTheFingerStillDown) {
  struct Case {
    int bush;
    double x;
    bool goes;
    double toX, toRotation;
  };
  const Case cases[] = {
      {5, 975, false, 0, 0},
      {5, 976, true, 1670, 300},
      {2, 145, false, 0, 0},
      {2, 144, true, -500, -300},
  };
  for (const Case& c : cases) {
    const std::string b = bush(c.bush);
    const double trackY = get(b, "y");
    push(c.bush, c.x);
    EXPECT_EQ(get(b, "y"), trackY) << b << " " << c.x;  // it stays on its track
    if (!c.goes) {
      EXPECT_EQ(get(b, "x"), c.x) << b;
      EXPECT_EQ(w.rt.input().dragged(), &w.h.object(b)) << b;
      w.h.release({c.x, trackY});
      w.h.wait(0.6);
      continue;
    }
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << b;
    EXPECT_LT(get(b, "alpha"), 1) << b;
    EXPECT_EQ(w.count("Thornbush"), 1) << b;
    w.h.wait(0.6);
    w.h.release({c.x, trackY});  // does nothing
    w.h.wait(0.5);
    EXPECT_EQ(get(b, "x"), c.toX) << b;
    EXPECT_EQ(get(b, "rotation"), c.toRotation) << b;
    EXPECT_EQ(get(b, "alpha"), 0) << b;
    EXPECT_EQ(w.count("Thornbush"), 0) << b;
  }
}

TEST_F(ThornBushes, TheFirstBushPressedLeftOfTheEdgeGoesAtOnceWithoutMoving) {
  const Point leftOfEdge{120, 575};
  w.h.press(leftOfEdge);
  w.h.frame();
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  EXPECT_LT(get("Thorns1", "alpha"), 1);
  EXPECT_LT(get("Thorns1", "x"), 120);
  w.h.release(leftOfEdge);
  w.h.wait(1.1);
  EXPECT_EQ(get("Thorns1", "x"), -500);
}

TEST_F(ThornBushes, ABushLetGoBetweenTheEdgesSlidesHomeAlongItsTrackAndCanBeTakenAgain) {
  struct Case {
    int bush;
    Point from;  // where the finger takes it
    double x;
    double home;
  };
  // The first bush's home lies inside the left edge: back home, it stays, as its check has gone.
  const Case cases[] = {{3, {601, 582}, 800, 601}, {1, {190, 575}, 400, 141}};
  for (const Case& c : cases) {
    const std::string b = bush(c.bush);
    w.h.press(c.from);
    w.h.frame();
    w.h.move({c.x, c.from.y});
    w.h.frame();
    EXPECT_EQ(get(b, "x"), c.x) << b;
    w.h.release({c.x, c.from.y});
    w.h.frame();
    EXPECT_EQ(w.count("Thornbush"), 1) << b;
    w.h.wait(0.2);
    const Point moving = w.h.pointOn(b);
    w.h.press(moving);  // returning: ignored
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << b;
    w.h.release(moving);
    w.h.wait(1);
    EXPECT_EQ(get(b, "x"), c.home) << b;
    EXPECT_EQ(get(b, "y"), c.from.y) << b;
    EXPECT_EQ(get(b, "alpha"), 1) << b;
    w.h.press(c.from);  // home again: it can be taken
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), &w.h.object(b)) << b;
    w.h.release(c.from);
    w.h.wait(1);
  }
}

TEST_F(ThornBushes, ThePathIsClearAsSoonAsTheFifthBushBeginsToTumble) {
  const std::pair<int, double> pushes[] = {{1, 40}, {2, 40}, {3, 1100}, {4, 1100}};
  for (const auto& [n, x] : pushes) {
    pushOff(n, x);
    w.h.wait(1);
  }
  EXPECT_EQ(get("Text2", "alpha"), 0);  // four are not enough
  EXPECT_EQ(w.count("Nar_Page2300B"), 0);
  push(5, 1100);
  w.h.frame();
  EXPECT_GT(get("Thorns5", "alpha"), 0.5);  // still on its way
  EXPECT_EQ(w.count("Nar_Page2300B"), 1);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  w.h.release({1100, 540});
  w.h.untilQuiet("Nar_Page2300B", 8);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  w.h.wait(1.1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  EXPECT_EQ(w.count("Nar_Page2300B"), 0);
}

TEST_F(ThornBushes, LeavingOrABackgroundReturnStartsThePageAfresh) {
  pushOff(4, 1100);
  push(5, 700);  // held when the visit ends
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page2300");
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  EXPECT_EQ(get("Thorns4", "alpha"), 1);
  EXPECT_EQ(get("Thorns4", "x"), 787);
  EXPECT_EQ(get("Thorns5", "x"), 908);
  untilNarrationAEnds();
  pushOff(4, 1100);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.count("Nar_Page2300B"), 0);
}

}  // namespace
}  // namespace md
