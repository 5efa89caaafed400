/*
 * Checks how sequences of tweens play, stop, restart and end as frames go by. A test describes
 * lanes and callbacks in a SequenceSpec, registers it with the tweener for an id, plays that id,
 * and moves time on with w.seconds before reading the objects and what the callbacks recorded. Two
 * matters run through the tests: the starting values that a restart returns to, and the order in
 * which completions falling in one frame are run, including callbacks that act on a sequence whose
 * own end is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace md {
namespace {

using test::add;

struct Sequences : ::testing::Test {
  // Has to stay the first member: members are initialised in order of declaration, and the two
  // objects below are added to this world's screen.
  test::World w;
  Tweener& tw() { return w.rt.tweener(); }
  DisplayObject& arrow = add(w.screen(), std::make_unique<DisplayObject>("arrow"));
  DisplayObject& pupils = add(w.screen(), std::make_unique<DisplayObject>("pupils"));
};

TEST_F(Sequences, ARestartReplaysASpinToThreeTurnsFromItsRecordedStart) {
  arrow.setRotation(20);
  int ends = 0;
  const SequenceId spin = tw().sequence(SequenceSpec()
                                            .at(0, tween(arrow).rotateTo(1080, 2, ease::linear))
                                            .at(0, tween(pupils).moveTo({5, 4}, 0.5))
                                            .at(2, tween(pupils).moveTo({0, 0}, 0.5))
                                            .onEnd([&] { ++ends; }));
  tw().play(spin);
  // The last lane starts at 2 and takes 0.5, so this reaches the end of the sequence.
  w.seconds(2.5);
  EXPECT_DOUBLE_EQ(arrow.rotation(), 1080);
  EXPECT_EQ(ends, 1);

  // Already at the target value: a restart that took its start from here would have nothing left
  // to turn.
  arrow.setRotation(1080);
  tw().restart(spin);
  EXPECT_DOUBLE_EQ(arrow.rotation(), 20);  // back to where the first run began
  w.seconds(1);
  // One of the spin's two seconds has passed, so half of the 1060 degrees is added to 20, giving
  // 550.
  EXPECT_NEAR(arrow.rotation(), 20 + (1080 - 20) * 0.5, 1e-6);
  w.seconds(1.5);
  EXPECT_DOUBLE_EQ(arrow.rotation(), 1080);
  EXPECT_EQ(ends, 2);
}

TEST_F(Sequences, ARestartMidwayRunsNoOperationOfTheInterruptedLanes) {
  std::vector<std::string> calls;
  const SequenceId s =
      tw().sequence(SequenceSpec()
                        .then(tween(arrow).xTo(100, 1).onEnd([&] { calls.push_back("x"); }))
                        .call([&] { calls.push_back("call"); })
                        .then(tween(arrow).yTo(100, 1)));
  tw().play(s);
  w.seconds(0.5);
  tw().restart(s);
  // The restart puts the property back at once, before another frame runs.
  EXPECT_DOUBLE_EQ(arrow.x(), 0);
  EXPECT_TRUE(calls.empty());
  w.seconds(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "call"}));
}

TEST_F(Sequences, StopHoldsItWherePlayGoesOn) {
  const SequenceId s = tw().sequence(SequenceSpec().then(tween(arrow).xTo(100, 1, ease::linear)));
  tw().play(s);
  w.seconds(0.5);
  tw().stop(s);
  w.seconds(5);
  // The five stopped seconds count for nothing. Playing again goes on from 0.5 s into the lane, so
  // a further 0.25 s gives 75 rather than 25.
  EXPECT_NEAR(arrow.x(), 50, 1e-9);
  tw().play(s);
  w.seconds(0.25);
  EXPECT_NEAR(arrow.x(), 75, 1e-9);
}

TEST_F(Sequences, OperationsRunInStartOrderAndTheEndLast) {
  std::vector<std::string> order;
  // The name is captured by value because the returned lambda runs long after this parameter is
  // gone.
  auto note = [&](const char* s) { return [&order, s] { order.push_back(s); }; };
  // All four operations fall due at 1 s. The lanes are described late one first, so the expected
  // order shows that start time decides, not the order of description.
  const SequenceId s = tw().sequence(SequenceSpec()
                                         .at(0.5, tween(pupils).xTo(1, 0.5).onEnd(note("late")))
                                         .at(0, tween(arrow).xTo(1, 1).onEnd(note("early")))
                                         .callAt(1, note("call"))
                                         .onEnd(note("end")));
  tw().play(s);
  w.seconds(1);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "call", "end"}));
}

TEST_F(Sequences, AnEndOperationMayRestartItsOwnSequence) {
  int loops = 0;
  // Captured by reference in the end operation, which is built before the id exists and reads it
  // when it runs.
  SequenceId hint = 0;
  hint = tw().sequence(SequenceSpec()
                           .then(tween(arrow).scaleTo(1.2, 0.5))
                           .then(tween(arrow).scaleTo(1, 0.5))
                           .onEnd([&] {
                             ++loops;
                             tw().restart(hint);
                           }));
  tw().play(hint);
  // A round takes 1 s, so ends fall at about 1, 2 and 3 s; the small extra allows for frame steps
  // without nearing a fourth.
  w.seconds(3.05);
  EXPECT_EQ(loops, 3);
  EXPECT_TRUE(tw().playing(hint));
}

TEST_F(Sequences, TogetherRunsAGroupInParallelAfterWhatCameBefore) {
  const SequenceSpec spec = SequenceSpec()
                                .then(tween(arrow).xTo(10, 1))
                                .together({tween(arrow).yTo(10, 2), tween(pupils).xTo(5, 0.5)})
                                .then(tween(pupils).yTo(5, 1));
  // A group lasts as long as its longest tween: 1 + 2 + 1. The final lane therefore starts at 3 s,
  // although the pupils' part of the group is over at 1.5 s.
  EXPECT_DOUBLE_EQ(spec.duration(), 4);
  const SequenceId s = tw().sequence(spec);
  tw().play(s);
  w.seconds(1.5);
  EXPECT_DOUBLE_EQ(pupils.x(), 5);
  EXPECT_DOUBLE_EQ(pupils.y(), 0);
  EXPECT_GT(arrow.y(), 0);
}

TEST_F(Sequences, AStandaloneTweenTakesAPropertyFromARunningLane) {
  const SequenceId s =
      tw().sequence(SequenceSpec().then(tween(arrow).to(Prop::X, 100).to(Prop::Y, 100).over(1)));
  tw().play(s);
  w.seconds(0.5);
  // Takes X alone out of the lane. If the lane still wrote X, its last frame would leave 100
  // there; Y stays with the lane and reaches its target.
  tw().start(tween(arrow).xTo(-50, 0.1));
  w.seconds(1);
  EXPECT_DOUBLE_EQ(arrow.x(), -50);
  EXPECT_DOUBLE_EQ(arrow.y(), 100);
}

// The board's pulse loop and its big-spin intro can end on the same frame: whatever the intro's
// operation stops, restarts or removes must not then run the end it had queued in that frame.
TEST_F(Sequences, WhatAnOperationStopsInAFrameRunsNothingItQueuedInThatFrame) {
  enum class By { SequenceEnd, TweenEnd };
  enum class Act { Stop, Restart, Remove };
  const struct {
    By by;
    Act act;
  } cases[] = {{By::SequenceEnd, Act::Stop},   {By::SequenceEnd, Act::Restart},
               {By::SequenceEnd, Act::Remove}, {By::TweenEnd, Act::Stop},
               {By::TweenEnd, Act::Restart},   {By::TweenEnd, Act::Remove}};
  for (const auto& c : cases) {
    // Numbers the cases 0 to 5 for failure messages: a tween's end that restarts gives 1 * 3 + 1 =
    // 4.
    SCOPED_TRACE(static_cast<int>(c.by) * 3 + static_cast<int>(c.act));
    int pulseEnds = 0;
    int pulseCalls = 0;
    SequenceId pulse = 0;
    // The pulse is captured by reference, since its id is still 0 while the intro is being built.
    auto act = [&, a = c.act] {
      if (a == Act::Stop) tw().stop(pulse);
      if (a == Act::Restart) tw().restart(pulse);
      if (a == Act::Remove) tw().remove(pulse);
    };
    // Made before the pulse, so that its completion comes first in the frame both end on.
    if (c.by == By::TweenEnd) {
      tw().start(tween(arrow).xTo(5, 1).onEnd(act));
    } else {
      tw().play(tw().sequence(SequenceSpec().then(tween(arrow).xTo(5, 1)).onEnd(act)));
    }
    pulse = tw().sequence(SequenceSpec()
                              .then(tween(pupils).scaleTo(1.2, 0.5))
                              .then(tween(pupils).scaleTo(1, 0.5))
                              .call([&] { ++pulseCalls; })
                              .onEnd([&] {
                                // An end that still ran after a stop or removal would be counted
                                // here and would try to restart the pulse.
                                ++pulseEnds;
                                tw().restart(pulse);
                              }));
    tw().play(pulse);
    w.seconds(1);
    EXPECT_EQ(pulseEnds, 0);
    // A sequence's own calls come before any sequence's end; a tween's completion before both.
    EXPECT_EQ(pulseCalls, c.by == By::TweenEnd ? 0 : 1);
    EXPECT_EQ(tw().playing(pulse), c.act == Act::Restart);
    w.seconds(0.5);
    EXPECT_EQ(pupils.scaleX() > 1, c.act == Act::Restart);  // a restarted pulse grows again
    // The pulse's callbacks refer to locals of this pass, so it must be gone before they are, or a
    // later pass would run them.
    if (c.act != Act::Remove) tw().remove(pulse);
    pupils.setScaleX(1);
    pupils.setScaleY(1);
  }
}

}  // namespace
}  // namespace md
