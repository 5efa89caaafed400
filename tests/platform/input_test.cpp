#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/visit.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// A page with a big group holding a button, and a bucket beside it; the handlers note what ran.
struct Page {
  test::World& w;
  DisplayObject& group;
  Clip& button;
  Clip& bucket;
  Visit<Page> visit;
  std::vector<std::string> log;
  std::vector<int> swipes;

  explicit Page(test::World& world)
      : w(world),
        group(add(w.screen(), std::make_unique<DisplayObject>("group"), 100, 100)),
        button(add(group, box("button", 200, 200), 0, 0)),
        bucket(add(w.screen(), box("bucket", 100, 100), 600, 400)),
        visit(w.rt, this) {}

  void ButtonPressed() { log.push_back("button"); }
  void GroupPressed() { log.push_back("group"); }
  void Released() { log.push_back("release"); }
  void Moved() { log.push_back("move"); }
  void Swiped(int d) { swipes.push_back(d); }
  void RemoveGroupHandler() {
    log.push_back("button-removes");
    visit.offPress(group, &Page::GroupPressed);
  }

  void touch(Point p) {
    w.rt.input().touchDown(0, p);
    w.frames(1);
    w.rt.input().touchUp(0, p);
    w.frames(1);
  }
};

TEST(Presses, BubbleFromTheArtUpThroughItsAncestorsInnermostFirst) {
  test::World w;
  Page page(w);
  page.visit.onPress(page.group, &Page::GroupPressed);
  page.visit.onPress(page.button, &Page::ButtonPressed);
  page.visit.onPress(page.button, &Page::ButtonPressed);  // a second registration adds nothing
  page.touch({150, 150});
  EXPECT_EQ(page.log, (std::vector<std::string>{"button", "group"}));
}

TEST(Presses, ArtAboveBlocksArtBeneathEvenWithoutHandlers) {
  test::World w;
  Page page(w);
  page.visit.onPress(page.bucket, &Page::ButtonPressed);
  auto& cover = add(w.screen(), box("cover", 300, 300), 550, 350);
  page.touch({650, 450});
  EXPECT_TRUE(page.log.empty());
  cover.setInputEnabled(false);  // now it lets the press through
  page.touch({650, 450});
  EXPECT_EQ(page.log, std::vector<std::string>{"button"});
}

TEST(Presses, AHandlerRemovedByAnEarlierOneDoesNotRun) {
  test::World w;
  Page page(w);
  page.visit.onPress(page.button, &Page::RemoveGroupHandler);
  page.visit.onPress(page.group, &Page::GroupPressed);
  page.touch({150, 150});
  EXPECT_EQ(page.log, std::vector<std::string>{"button-removes"});
  page.visit.offPress(page.group, &Page::GroupPressed);  // removing again does nothing
}

TEST(Releases, ReachTheWholeStageAndMovesTheObjectUnderTheTouch) {
  test::World w;
  Page page(w);
  page.visit.onRelease(&Page::Released);
  page.visit.onMove(page.bucket, &Page::Moved);
  w.rt.input().touchDown(0, {10, 10});
  w.rt.input().touchMove(0, {650, 450});  // over the bucket
  w.rt.input().touchMove(0, {10, 10});    // off it
  w.rt.input().touchUp(0, {1100, 700});   // nowhere in particular
  w.frames(1);
  EXPECT_EQ(page.log, (std::vector<std::string>{"move", "release"}));
}

TEST(Moves, ReachAnObjectAsTheTouchMovesOntoItNotWhileItStaysOnIt) {
  test::World w;
  Page page(w);
  page.visit.onMove(page.button, &Page::ButtonPressed);
  page.visit.onMove(page.group, &Page::GroupPressed);
  page.visit.onMove(page.bucket, &Page::Moved);
  auto& in = w.rt.input();
  in.touchDown(0, {150, 150});  // pressed on the button: the touch is on it already
  in.touchMove(0, {160, 170});
  in.touchMove(0, {650, 450});  // onto the bucket
  in.touchMove(0, {660, 440});
  in.touchMove(0, {170, 160});  // back onto the button, and its group with it
  in.touchMove(0, {10, 10});    // off everything
  in.touchMove(0, {655, 455});  // onto the bucket again
  in.touchUp(0, {655, 455});
  in.touchDown(0, {650, 450});  // a new touch that starts on the bucket
  in.touchMove(0, {640, 460});
  in.touchUp(0, {640, 460});
  w.frames(1);
  EXPECT_EQ(page.log, (std::vector<std::string>{"move", "button", "group", "move"}));
}

TEST(Touches, OnlyThePrimaryTouchActs) {
  test::World w;
  Page page(w);
  page.visit.onPress(page.button, &Page::ButtonPressed);
  page.visit.onPress(page.bucket, &Page::GroupPressed);
  page.visit.onRelease(&Page::Released);
  auto& in = w.rt.input();
  in.touchDown(1, {150, 150});  // first finger: the primary touch
  in.touchDown(2, {650, 450});  // a second finger on the bucket is ignored
  in.touchUp(2, {650, 450});
  in.touchUp(1, {150, 150});
  in.touchDown(2, {650, 450});  // once the first has lifted, the next finger acts
  w.frames(1);
  EXPECT_EQ(page.log, (std::vector<std::string>{"button", "release", "group"}));
}

struct Drags : ::testing::Test {
  test::World w;
  Page page{w};
  InputRouter& in = w.rt.input();
  void pressAt(Point p) {
    in.touchDown(0, p);
    w.frames(1);
  }
  void moveTo(Point p) {
    in.touchMove(0, p);
    w.frames(1);
  }
};

TEST_F(Drags, KeepTheirOffsetOrLockTheCentre) {
  pressAt({610, 420});  // 10, 20 into the bucket from its origin at 600, 400
  page.visit.startDrag(page.bucket, false);
  moveTo({710, 520});
  EXPECT_DOUBLE_EQ(page.bucket.x(), 700);
  EXPECT_DOUBLE_EQ(page.bucket.y(), 500);
  page.visit.startDrag(page.bucket, true);  // the origin jumps under the finger at once
  EXPECT_DOUBLE_EQ(page.bucket.x(), 710);
  EXPECT_DOUBLE_EQ(page.bucket.y(), 520);
}

TEST_F(Drags, StayInsideTheirLimit) {
  struct Case {
    const char* name;
    Rect limit;
    Point to;
    Point expected;
  };
  const Case cases[] = {
      {"rectangle", {500, 300, 200, 100}, {900, 100}, {700, 300}},
      {"vertical line", {684, -97, 0, 634}, {100, 900}, {684, 537}},
      {"horizontal line", {0, 465, 1154, 0}, {-50, 40}, {0, 465}},
      {"inside", {0, 0, 1152, 768}, {300, 200}, {300, 200}},
  };
  for (const Case& c : cases) {
    page.bucket.setPosition({600, 400});
    pressAt({600, 400});
    page.visit.startDrag(page.bucket, true, c.limit);
    moveTo(c.to);
    EXPECT_DOUBLE_EQ(page.bucket.x(), c.expected.x) << c.name;
    EXPECT_DOUBLE_EQ(page.bucket.y(), c.expected.y) << c.name;
    page.visit.stopDrag();
    in.touchUp(0, c.to);
    w.frames(1);
  }
}

TEST_F(Drags, FollowInTheParentsUnits) {
  page.group.setScale(2);
  pressAt({100, 100});
  page.visit.startDrag(page.button, true);
  moveTo({300, 500});
  EXPECT_DOUBLE_EQ(page.button.x(), 100);
  EXPECT_DOUBLE_EQ(page.button.y(), 200);
}

// A lamp string still dropping in, or a box bouncing home, is grabbed mid-tween: from then on
// the finger moves it, while a tween's other properties (a fade) run on to their end.
TEST_F(Drags, TakeThePositionOverFromTweensStillMovingTheItem) {
  int completions = 0;
  w.rt.tweener().start(tween(page.bucket).xTo(900, 1.5).onEnd([&] { ++completions; }));
  const SequenceId drop = w.rt.tweener().sequence(
      SequenceSpec().then(tween(page.bucket).to(Prop::Y, 100).to(Prop::Alpha, 0.5).over(1.5)));
  w.rt.tweener().play(drop);
  w.frames(30);
  const Point at = page.bucket.position();
  pressAt(at);
  page.visit.startDrag(page.bucket, true);
  for (int i = 1; i <= 60; ++i) moveTo({at.x - i, at.y + i});
  EXPECT_DOUBLE_EQ(page.bucket.x(), at.x - 60);
  EXPECT_DOUBLE_EQ(page.bucket.y(), at.y + 60);
  EXPECT_DOUBLE_EQ(page.bucket.alpha(), 0.5);  // not the position, so the lane kept it
  EXPECT_EQ(completions, 0);                   // a tween left with nothing is cancelled
}

TEST_F(Drags, EndWithTheirVisit) {
  pressAt({600, 400});
  page.visit.startDrag(page.bucket, true);
  page.visit.end();
  moveTo({100, 100});
  EXPECT_DOUBLE_EQ(page.bucket.x(), 600);
  EXPECT_EQ(in.dragged(), nullptr);
}

TEST(Swipes, AreRecognisedFromRawMotionAndGoWhereTheyStarted) {
  struct Case {
    const char* name;
    Point to;
    int frames;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"quick to the right", {350, 160}, 6, {1}},
      {"quick to the left", {20, 180}, 6, {-1}},
      {"upwards", {160, -40}, 6, {0}},
      {"too short", {180, 160}, 6, {}},
      {"too slow", {450, 160}, 90, {}},
  };
  for (const Case& c : cases) {
    test::World w;
    Page page(w);
    page.visit.onSwipe(page.group, &Page::Swiped);
    const Point from{150, 160};
    w.rt.input().touchDown(0, from);
    w.frames(1);
    for (int i = 1; i <= c.frames; ++i) {
      const double t = static_cast<double>(i) / c.frames;
      w.rt.input().touchMove(0, {from.x + (c.to.x - from.x) * t, from.y + (c.to.y - from.y) * t});
      w.frames(1);
    }
    w.rt.input().touchUp(0, c.to);
    w.frames(1);
    EXPECT_EQ(page.swipes, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace md
