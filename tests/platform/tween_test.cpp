/*
 * Drives the tweener through a simulated runtime and checks where objects stand after known
 * stretches of frames. Tests hand tween descriptions to the tweener and then advance the world,
 * since values change only as frames run. Where endings matter, completions write to local flags,
 * counters or lists captured by reference, which tells a finished tween from a cancelled one. The
 * later tests cover curves, straight paths and the ways running or waiting tweens are dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/clip.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// Googletest builds a new fixture for each test, so no tween or object carries over from one test
// to the next.
struct Tweens : ::testing::Test {
  test::World w;
  Tweener& tw() { return w.rt.tweener(); }
  DisplayObject& object(const std::string& name = "o") {
    return add(w.screen(), std::make_unique<DisplayObject>(name));
  }
};

TEST_F(Tweens, ReachTheirTargetsAfterTheirDurationAndEaseOutQuadraticByDefault) {
  DisplayObject& o = object();
  bool done = false;
  w.rt.tweener().start(tween(o).to(Prop::X, 100).over(1).onEnd([&] { done = true; }));
  w.seconds(0.5);
  EXPECT_NEAR(o.x(), 100 * ease::quadOut(0.5), 1e-9);
  EXPECT_FALSE(done);
  w.seconds(0.5);
  EXPECT_DOUBLE_EQ(o.x(), 100);
  EXPECT_TRUE(done);
}

TEST_F(Tweens, EndExactlyOnTheirTargets) {
  DisplayObject& o = object();
  o.setAlpha(0.9999999);
  o.setX(1e-3);
  // The sum 0.1 + 0.2 has no exact binary form, so the exact comparison below fails if the last
  // step is interpolated with rounding instead of landing on the target itself.
  tw().start(tween(o).fadeTo(0, 0.75).to(Prop::X, 0.1 + 0.2));
  w.seconds(1);
  EXPECT_EQ(o.alpha(), 0);
  EXPECT_EQ(o.x(), 0.1 + 0.2);
}

TEST_F(Tweens, TakeStartValuesWhenTheyStartAfterTheirDelay) {
  DisplayObject& o = object();
  tw().start(tween(o).xTo(100, 1, ease::linear).delay(1));
  w.seconds(0.5);
  o.setX(50);  // moved before the tween starts: it starts from here
  w.seconds(0.5);
  EXPECT_DOUBLE_EQ(o.x(), 50);
  // Half of the one-second move from 50 to 100 gives 75; a start value taken when the tween was
  // made, 0, would give 50.
  w.seconds(0.5);
  EXPECT_NEAR(o.x(), 75, 1e-9);
}

TEST_F(Tweens, ANewerTweenTakesOverOnlyTheSharedProperty) {
  DisplayObject& o = object();
  std::vector<std::string> ends;
  tw().start(tween(o).to(Prop::X, 100).to(Prop::Y, 100).over(1).ease(ease::linear).onEnd([&] {
    ends.push_back("older");
  }));
  w.seconds(0.5);
  tw().start(tween(o).xTo(-100, 1, ease::linear).onEnd([&] { ends.push_back("newer"); }));
  w.seconds(0.5);
  EXPECT_NEAR(o.y(), 100, 1e-9);      // the older kept y and finished it
  EXPECT_NEAR(o.x(), 50 - 75, 1e-9);  // x is the newer's: from 50 halfway to -100
  // Losing x does not cancel the older tween: it still owns y, so its completion runs at one
  // second.
  EXPECT_EQ(ends, std::vector<std::string>{"older"});
  w.seconds(0.5);
  EXPECT_DOUBLE_EQ(o.x(), -100);
  EXPECT_EQ(ends, (std::vector<std::string>{"older", "newer"}));
}

TEST_F(Tweens, ATweenLeftWithNothingIsCancelledWithoutItsCompletion) {
  DisplayObject& o = object();
  bool olderEnded = false;
  tw().start(tween(o).xTo(100, 1).onEnd([&] { olderEnded = true; }));
  w.seconds(0.25);
  // Takes x, the older tween's only property, while that tween is still running; nothing is left
  // for it to finish.
  tw().start(tween(o).xTo(10, 0.25));
  w.seconds(2);
  EXPECT_FALSE(olderEnded);
  EXPECT_DOUBLE_EQ(o.x(), 10);
  EXPECT_EQ(tw().tweenCount(), 0u);
}

TEST_F(Tweens, WaitingTweensAreNotTakenOver) {
  DisplayObject& o = object();
  bool waitingEnded = false;
  tw().start(tween(o).xTo(100, 0.5, ease::linear).delay(1).onEnd([&] { waitingEnded = true; }));
  // Runs from 0 to 0.5 seconds, while the first tween is still in its delay. The waiting one then
  // starts at 1 second from x = 50 and ends at 1.5.
  tw().start(tween(o).xTo(50, 0.5, ease::linear));
  w.seconds(2);
  EXPECT_TRUE(waitingEnded);
  EXPECT_DOUBLE_EQ(o.x(), 100);
}

TEST_F(Tweens, CompletionsOfOneFrameRunInStartOrder) {
  DisplayObject& a = object("a");
  DisplayObject& b = object("b");
  std::vector<std::string> order;
  // b's tween was made first but starts later; both end in the same frame.
  tw().start(tween(b).xTo(1, 0.5).delay(0.5).onEnd([&] { order.push_back("b"); }));
  tw().start(tween(a).xTo(1, 1).onEnd([&] { order.push_back("a"); }));
  w.seconds(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Tweens, AChainStartedFromACompletionRunsOnTime) {
  DisplayObject& o = object();
  tw().start(tween(o).xTo(100, 0.5, ease::linear).onEnd([&] {
    tw().start(tween(o).yTo(100, 0.5, ease::linear));
  }));
  // The chained tween has had 0.25 of its 0.5 seconds, hence y = 50. Losing even one frame between
  // the two would leave y short of that.
  w.seconds(0.75);
  EXPECT_NEAR(o.y(), 50, 1e-9);
}

TEST_F(Tweens, PropertyKinds) {
  auto clip = box("clip");
  // The box already has one frame, so nine more make the ten that frameTo aims for.
  for (int i = 0; i < 9; ++i) clip->addFrame(test::rectDrawing(0, 0, 10, 10));
  Clip& c = add(w.screen(), std::move(clip));
  DisplayObject& o = object();
  tw().start(tween(o).transformTo({10, 20, 90, 2, -1}, 1));
  tw().start(tween(c).frameTo(10, 1, ease::linear));
  // Alpha and frame are different properties, so both tweens run on the same clip without either
  // taking over the other.
  tw().start(tween(c).fadeTo(0, 1));
  w.seconds(0.5);
  EXPECT_EQ(c.currentFrame(), 6);  // 1 + 9 * 0.5 = 5.5, shown as the nearest whole frame
  w.seconds(0.5);
  EXPECT_EQ(c.currentFrame(), 10);
  EXPECT_DOUBLE_EQ(c.alpha(), 0);
  EXPECT_DOUBLE_EQ(o.x(), 10);
  EXPECT_DOUBLE_EQ(o.y(), 20);
  EXPECT_DOUBLE_EQ(o.rotation(), 90);
  EXPECT_DOUBLE_EQ(o.scaleX(), 2);
  EXPECT_DOUBLE_EQ(o.scaleY(), -1);
}

TEST_F(Tweens, RotationTargetsAreAbsolute) {
  DisplayObject& o = object();
  o.setRotation(10);
  tw().start(tween(o).rotateTo(1080, 2, ease::linear));
  w.seconds(1);
  // Halfway from 10 to 1080 is 10 + 535 = 545, and the value is read back unwrapped rather than as
  // 185.
  EXPECT_NEAR(o.rotation(), 545, 1e-9);  // three turns and more, not the short way
}

TEST_F(Tweens, CurvesStartWhereTheObjectStandsAndPassEveryPoint) {
  DisplayObject& o = object();
  o.setPosition({0, 0});
  // The middle point gives no rotation, so the tween has to turn from the first point's 90 to the
  // last one's 270 without a value there.
  const std::vector<CurvePoint> points{{100, 0, 90.0}, {100, 100, std::nullopt}, {0, 100, 270.0}};
  tw().start(tween(o).curveThrough(points, 3, ease::linear));
  std::vector<Point> seen;
  for (int f = 0; f <= 180; ++f) {
    // Sampled before the frame runs, so f = 0 records the untouched start and f = 60, 120 and 180
    // record the three points, one second apart.
    if (f % 60 == 0) seen.push_back(o.position());
    w.frames(1);
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NEAR(seen[0].x, 0, 1e-9);
  // Entry 0 is the start position, which is not in the list of points, hence the offset of one.
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_NEAR(seen[i].x, points[i - 1].x, 1e-6) << i;
    EXPECT_NEAR(seen[i].y, points[i - 1].y, 1e-6) << i;
  }
  EXPECT_DOUBLE_EQ(o.rotation(), 270);
}

TEST_F(Tweens, CurveRotationsAreReachedWithTheirPoints) {
  DisplayObject& o = object();
  tw().start(tween(o).curveThrough({{100, 0, 90.0}, {200, 0, 0.0}}, 2, ease::linear));
  w.seconds(1);
  EXPECT_NEAR(o.x(), 100, 1e-6);
  EXPECT_NEAR(o.rotation(), 90, 1e-6);
}

TEST_F(Tweens, StraightSegmentsRunAtAnEvenSpeed) {
  DisplayObject& o = object();
  // 100 units right then 300 down: a quarter of the time reaches the corner.
  tw().start(tween(o).pathThrough({{100, 0, 45.0}, {100, 300, 45.0}}, 4, ease::linear));
  // The path is 400 units long and takes 4 seconds, so 100 units pass each second: the corner at 1
  // second, y = 200 at 3 and the end at 4.
  w.seconds(1);
  EXPECT_NEAR(o.x(), 100, 1e-9);
  EXPECT_NEAR(o.y(), 0, 1e-9);
  EXPECT_NEAR(o.rotation(), 45, 1e-9);
  w.seconds(2);
  EXPECT_NEAR(o.y(), 200, 1e-9);
  w.seconds(1);
  EXPECT_NEAR(o.y(), 300, 1e-9);
}

TEST_F(Tweens, CancellingAnObjectOrATreeRunsNoCompletion) {
  DisplayObject& parent = object("parent");
  DisplayObject& child = add(parent, std::make_unique<DisplayObject>("child"));
  DisplayObject& other = object("other");
  int ends = 0;
  for (DisplayObject* o : {&parent, &child, &other}) {
    tw().start(tween(*o).xTo(100, 1).onEnd([&] { ++ends; }));
    tw().start(tween(*o).yTo(100, 1).delay(0.5).onEnd([&] { ++ends; }));  // waiting ones too
  }
  w.seconds(0.25);
  // Reaches the parent and its child, running and delayed tweens alike; `other` is a sibling and
  // keeps both of its own.
  w.rt.cancelTweensUnder(parent);
  w.seconds(2);
  EXPECT_EQ(ends, 2);  // only `other`'s two
  EXPECT_LT(child.x(), 100);
  tw().start(tween(other).xTo(0, 1).onEnd([&] { ++ends; }));
  w.frames(1);
  tw().cancelAll(other);
  w.seconds(2);
  EXPECT_EQ(ends, 2);
}

TEST_F(Tweens, ATargetThatGoesAwayEndsItsTweensSilently) {
  auto owned = std::make_unique<DisplayObject>("gone");
  bool ended = false;
  tw().start(tween(*owned).xTo(100, 1).onEnd([&] { ended = true; }));
  // Lets the tween get under way first, so that its target is destroyed in mid-run.
  w.frames(2);
  owned.reset();
  w.seconds(2);
  EXPECT_FALSE(ended);
  EXPECT_EQ(tw().tweenCount(), 0u);
}

TEST_F(Tweens, DroppingAnOwnerDropsEverythingItStarted) {
  DisplayObject& o = object();
  const OwnerId visit = w.rt.openOwner();
  int ends = 0;
  tw().start(tween(o).xTo(100, 1).onEnd([&] { ++ends; }), visit);
  const SequenceId s =
      tw().sequence(SequenceSpec().then(tween(o).yTo(5, 1)).onEnd([&] { ++ends; }), visit);
  tw().play(s);
  // Started without an owner, so closing `visit` leaves it running to its end.
  tw().start(tween(o).fadeTo(0, 1).onEnd([&] { ++ends; }));
  w.seconds(0.5);
  w.rt.closeOwner(visit);
  w.seconds(1);
  EXPECT_EQ(ends, 1);  // the application's fade
  EXPECT_FALSE(tw().playing(s));
}

}  // namespace
}  // namespace md
