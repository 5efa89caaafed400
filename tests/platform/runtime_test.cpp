/*
 * Checks the order of work inside a frame and what a Visit does with the handlers, tweens and
 * sound listeners armed through it. Screen's handlers write a word to its log as they run, so a
 * test arms some of them, queues touches, lets the World run frames and compares the log. Queued
 * touches and lifecycle notifications do nothing until a frame runs, so an empty log proves
 * something only once frames have passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/visit.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// A screen that arms one of everything and notes what runs.
struct Screen {
  test::World& w;
  Clip& button;
  Visit<Screen> visit;
  std::vector<std::string> log;
  PlayId play = 0;

  explicit Screen(test::World& world)
      : w(world), button(add(w.screen(), box("button", 200, 200))), visit(w.rt, this) {}

  // The tween, the sequence and the sound each take 0.25 s, or 15 frames, so their ends fall in
  // the same frame. The sound is started on the audio directly and does not belong to the visit;
  // only the listener for its end does.
  void armAll() {
    visit.onPress(button, &Screen::Pressed);
    visit.onRelease(&Screen::Released);
    visit.onFrame(&Screen::Frame);
    play = w.audio.play(w.audio.createSound("Blip"));
    visit.onSoundEnd(play, &Screen::SoundEnded);
    visit.start(tween(button).xTo(100, 0.25).onEnd(this, &Screen::TweenEnded));
    visit.play(
        SequenceSpec().then(tween(button).yTo(100, 0.25)).onEnd(this, &Screen::SequenceEnded));
  }
  void Pressed() { log.push_back("press"); }
  void Released() { log.push_back("release"); }
  void Frame() { log.push_back("frame"); }
  void SoundEnded() { log.push_back("sound"); }
  void TweenEnded() { log.push_back("tween"); }
  void SequenceEnded() { log.push_back("sequence"); }
  void EndVisit() {
    log.push_back("ends-visit");
    visit.end();
  }
};

TEST(Frames, RunTouchesSoundEndsTweensClipsThenListeners) {
  test::World w;
  Screen s(w);
  auto clip = box("clip");
  // box makes the first frame, so these bring the clip to 4. At rate 60 it steps once a frame, and
  // the % 4 + 1 in the last check takes 3 to 4 and wraps 4 to 1.
  for (int i = 0; i < 3; ++i) clip->addFrame(test::rectDrawing(0, 0, 5, 5));
  clip->setRate(60);
  Clip& c = add(w.screen(), std::move(clip), 800, 600);
  c.play();
  s.armAll();
  // Everything armed falls due in frame 15, 0.25 s in: the touch is queued for it too.
  std::string clipSeenByTween;
  w.rt.tweener().start(tween(s.button).to(Prop::Alpha, 0.5).over(0.25).onEnd([&] {
    clipSeenByTween = std::to_string(c.currentFrame());
  }));
  w.frames(14);
  const int clipBefore = c.currentFrame();
  w.rt.input().touchDown(0, {150, 150});  // where the button has nearly moved to
  w.frames(1);
  EXPECT_EQ(s.log,
            (std::vector<std::string>{"frame", "frame", "frame", "frame", "frame", "frame", "frame",
                                      "frame", "frame", "frame", "frame", "frame", "frame", "frame",
                                      "press", "sound", "tween", "sequence", "frame"}));
  EXPECT_EQ(clipSeenByTween, std::to_string(clipBefore));  // clips move after tweens
  EXPECT_EQ(c.currentFrame(), clipBefore % 4 + 1);
}

// What shows the frame's outcome sees all of it: the listeners, and the work they deferred.
TEST(Frames, EndListenersRunLastAfterDeferredWork) {
  test::World w;
  std::vector<std::string> log;
  int owner = 0;
  // Registered before the frame listener and still run after it: the kind of event decides the
  // place in the frame, not the order of registration.
  w.rt.onFrameEnd(HandlerKey{&owner, 0, Event::FrameEnd}, [&] { log.push_back("end"); });
  w.rt.onFrame(HandlerKey{&owner, 0, Event::Frame}, [&] {
    log.push_back("frame");
    w.rt.defer([&] { log.push_back("deferred"); });
  });
  w.frames(2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"frame", "deferred", "end", "frame", "deferred", "end"}));
  // A key built anew with the same fields finds the registration, so the first key object need not
  // be kept.
  w.rt.remove(HandlerKey{&owner, 0, Event::FrameEnd});
  w.frames(1);
  EXPECT_EQ(log.back(), "deferred");
}

TEST(Visits, EndingOneDropsEverythingItArmed) {
  test::World w;
  Screen s(w);
  s.armAll();
  w.frames(2);
  s.visit.end();
  s.log.clear();
  w.rt.input().touchDown(0, {50, 50});
  w.rt.input().touchUp(0, {50, 50});
  w.seconds(1);
  EXPECT_TRUE(s.log.empty());
  // The visit ended two frames into a 15-frame tween; staying short of 100 a second later shows
  // that the tween was cancelled, not run to its end.
  EXPECT_LT(s.button.x(), 100);
  EXPECT_TRUE(w.audio.playing().empty());  // the sound itself plays on to its end
}

TEST(Visits, AHandlerThatEndsTheVisitStopsTheRestOfItsFrame) {
  test::World w;
  Screen s(w);
  s.visit.onPress(s.button, &Screen::EndVisit);
  s.visit.onPress(s.button, &Screen::Pressed);
  s.visit.onRelease(&Screen::Released);
  s.visit.onFrame(&Screen::Frame);
  // A tween of no length would be due in the first frame, the same one in which the press ends the
  // visit.
  s.visit.start(tween(s.button).xTo(100, 0).onEnd(&s, &Screen::TweenEnded));
  w.rt.input().touchDown(0, {50, 50});
  w.rt.input().touchUp(0, {50, 50});
  w.frames(3);
  EXPECT_EQ(s.log, std::vector<std::string>{"ends-visit"});
}

TEST(Visits, NothingCanBeArmedOnAVisitThatHasEnded) {
  test::World w;
  Screen s(w);
  s.visit.end();
  // Arming on an ended visit raises no error; the calls through the visit have no effect, so the
  // button is still at 0 a second later.
  s.armAll();
  w.rt.input().touchDown(0, {50, 50});
  w.rt.input().touchUp(0, {50, 50});
  w.seconds(1);
  EXPECT_TRUE(s.log.empty());
  EXPECT_DOUBLE_EQ(s.button.x(), 0);
}

TEST(Visits, HandlersAreOneRegistrationEach) {
  test::World w;
  Screen s(w);
  s.visit.onFrame(&Screen::Frame);
  s.visit.onFrame(&Screen::Frame);
  w.frames(1);
  EXPECT_EQ(s.log.size(), 1u);
  s.visit.offFrame(&Screen::Frame);
  s.visit.offFrame(&Screen::Frame);
  w.frames(1);
  EXPECT_EQ(s.log.size(), 1u);
  // The same member function on another visit of the same screen is another handler.
  Screen other(w);
  other.visit.onFrame(&Screen::Frame);
  s.visit.onFrame(&Screen::Frame);
  w.frames(1);
  EXPECT_EQ(s.log.size(), 2u);
  EXPECT_EQ(other.log.size(), 1u);
}

TEST(Sounds, AStoppedPlayNeverReportsItsEnd) {
  test::World w;
  Screen s(w);
  const SoundId blip = w.audio.createSound("Blip");
  const PlayId stopped = w.audio.play(blip);
  const PlayId finished = w.audio.play(blip);
  s.visit.onSoundEnd(stopped, &Screen::Pressed);
  s.visit.onSoundEnd(finished, &Screen::SoundEnded);
  w.frames(3);
  // This play is stopped 3 frames into its 15; the other runs out within the second and reports
  // once.
  w.audio.stop(stopped);
  w.seconds(1);
  EXPECT_EQ(s.log, std::vector<std::string>{"sound"});
}

TEST(Deferred, WorkRunsOnceTheHandlerHasReturned) {
  test::World w;
  std::vector<std::string> log;
  const HandlerKey key{nullptr, 0, Event::Frame, kApplicationOwner, &log, {}};
  w.rt.onFrame(key, [&] {
    w.rt.defer([&] { log.push_back("deferred"); });
    log.push_back("handler");
  });
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"handler", "deferred"}));
  w.rt.remove(key);
  w.rt.defer([&] { log.push_back("outside"); });  // outside any handler: at once
  EXPECT_EQ(log.back(), "outside");
}

TEST(Lifecycle, NotificationsArriveAtTheNextFrame) {
  test::World w;
  std::vector<std::string> log;
  // One key serves both registrations, and neither replaces the other.
  const HandlerKey key{nullptr, 0, Event::Activate, kApplicationOwner, &log, {}};
  w.rt.onDeactivate(key, [&] { log.push_back("deactivate"); });
  w.rt.onActivate(key, [&] { log.push_back("activate"); });
  w.rt.deactivate();
  w.rt.activate();
  EXPECT_TRUE(log.empty());
  w.frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST(Random, QueuedDrawsComeFirstThenTheSeededSource) {
  RandomSource a(42), b(42);
  // The queued value is handed out without drawing from the seeded generator, so a and b, seeded
  // alike, still agree on the 100 draws that follow.
  a.queue(0.25);
  EXPECT_DOUBLE_EQ(a.next(), 0.25);
  for (int i = 0; i < 100; ++i) {
    const double v = a.next();
    EXPECT_DOUBLE_EQ(v, b.next());
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 1);
  }
}

}  // namespace
}  // namespace md
