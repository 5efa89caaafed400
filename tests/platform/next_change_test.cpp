#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/visit.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// What a sleeping device would wait for: a screen with one object, and a listener that rests.
struct Rest {
  test::World& w;
  Clip& box;
  Visit<Rest> visit;
  double restFor = 0;  // what Frame says; 0 for nothing
  int runs = 0;

  explicit Rest(test::World& world)
      : w(world), box(add(w.screen(), test::box("box"))), visit(w.rt, this) {}
  void Frame() {
    ++runs;
    if (restFor > 0) w.rt.nothingUntil(w.rt.now() + restFor);
  }
  void Nothing() {}
};

// How many frames ahead the next change falls, from the frame just run; none for "until
// touched".
std::optional<std::uint64_t> ahead(const test::World& w) {
  const std::uint64_t next = w.rt.nextChange();
  if (next == Runtime::kNoFrame) return std::nullopt;
  return next - w.rt.frames();
}

TEST(NextChange, IsTheSoonestThingScheduled) {
  struct Case {
    const char* what;
    std::function<void(test::World&, Rest&)> arrange;
    std::optional<std::uint64_t> ahead;
  };
  const std::vector<Case> cases = {
      {"nothing pending: asleep until touched", [](test::World&, Rest&) {}, std::nullopt},
      {"a touch waits for the next frame",
       [](test::World& w, Rest&) {
         w.rt.input().touchDown(0, {50, 50});
       },
       1},
      {"a lifecycle notification", [](test::World& w, Rest&) { w.rt.deactivate(); }, 1},
      {"a tween moves: every frame",
       [](test::World& w, Rest& r) {
         r.visit.start(tween(r.box).xTo(100, 1));
         w.frames(1);
       },
       1},
      {"a tween waits 2 s for its delay: its start",
       [](test::World&, Rest& r) { r.visit.start(tween(r.box).xTo(100, 1).delay(2)); }, 120},
      {"a hold, values standing still: its end",
       [](test::World& w, Rest& r) {
         r.visit.start(tween(r.box).scaleTo(1, 1).onEnd(&r, &Rest::Nothing));
         w.frames(1);
       },
       59},
      {"a hold whose object was moved by hand meanwhile: every frame",
       [](test::World& w, Rest& r) {
         r.visit.start(tween(r.box).scaleTo(1, 1));
         w.frames(1);
         r.box.setScale(2);
       },
       1},
      {"a sequence's call in 2 s (a timer)",
       [](test::World&, Rest& r) {
         r.visit.play(SequenceSpec().callAt(2, [] {}).callAt(3, [] {}));
       },
       120},
      {"a sequence's hold, then its next lane",
       [](test::World& w, Rest& r) {
         r.visit.play(
             SequenceSpec().then(tween(r.box).scaleTo(1, 1)).then(tween(r.box).scaleTo(2, 1)));
         w.frames(1);
       },
       59},
      {"a stopped sequence: nothing",
       [](test::World&, Rest& r) { r.visit.sequence(SequenceSpec().callAt(2, [] {})); },
       std::nullopt},
      {"a sound plays: its end",
       [](test::World& w, Rest&) { w.audio.play(w.audio.createSound("Chimes")); }, 90},
      {"a sound that loops for ever: nothing",
       [](test::World& w, Rest&) { w.audio.play(w.audio.createSound("Song"), kLoopForever); },
       std::nullopt},
      {"a sound's end and a timer: the sooner",
       [](test::World& w, Rest& r) {
         r.visit.play(SequenceSpec().callAt(2, [] {}));
         w.audio.play(w.audio.createSound("Chimes"));
       },
       90},
      {"a clip plays: its next step, at 24 frames a second",
       [](test::World&, Rest& r) {
         r.box.addFrame(test::rectDrawing(0, 0, 5, 5));
         r.box.play();
       },
       3},
      {"a blink: not its steps between empty frames, but its art's next change",
       [](test::World&, Rest& r) {
         for (int i = 0; i < 3; ++i) r.box.addFrame(nullptr);
         r.box.setRate(12);
         r.box.gotoAndPlay(3);  // empty, then empty, then the box again
       },
       10},
      {"a clip whose frames all look alike: once in a while",
       [](test::World&, Rest& r) {
         Clip& same = add(r.box, std::make_unique<Clip>("same"));
         same.addFrame(nullptr);
         same.addFrame(nullptr);
         same.play();
       },
       3600},
      {"a clip of one frame playing: nothing", [](test::World&, Rest& r) { r.box.play(); },
       std::nullopt},
      {"a per-frame listener that says nothing: every frame",
       [](test::World& w, Rest& r) {
         r.visit.onFrame(&Rest::Frame);
         w.frames(1);
       },
       1},
      {"a per-frame listener not yet run: the next frame",
       [](test::World&, Rest& r) {
         r.restFor = 0.5;
         r.visit.onFrame(&Rest::Frame);
       },
       1},
      {"a per-frame listener resting 0.5 s",
       [](test::World& w, Rest& r) {
         r.restFor = 0.5;
         r.visit.onFrame(&Rest::Frame);
         w.frames(1);
       },
       30},
      {"a frame-end listener resting for ever",
       [](test::World& w, Rest& r) {
         w.rt.onFrameEnd(HandlerKey{&r, 0, Event::FrameEnd},
                         [&w] { w.rt.nothingUntil(Runtime::kForever); });
         w.frames(1);
       },
       std::nullopt},
      {"a resting listener's own time, when a tween runs longer",
       [](test::World& w, Rest& r) {
         r.restFor = 0.25;
         r.visit.onFrame(&Rest::Frame);
         r.visit.start(tween(r.box).xTo(100, 2).delay(1));
         w.frames(1);
       },
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::World w;
    Rest r(w);
    c.arrange(w, r);
    EXPECT_EQ(ahead(w), c.ahead);
  }
}

TEST(NextChange, AListenerThatRestsIsRunAgainWithTheFramesOthersAskFor) {
  test::World w;
  Rest r(w);
  r.restFor = 10;
  r.visit.onFrame(&Rest::Frame);
  r.visit.start(tween(r.box).xTo(100, 0.5));
  w.frames(30);
  EXPECT_EQ(r.runs, 30);
  EXPECT_EQ(ahead(w), 600u);  // said in the last frame: 10 s from then
  // And what it says lasts only until it runs again.
  r.restFor = 0;
  w.frames(1);
  EXPECT_EQ(ahead(w), 1u);
}

// A small program with every kind of schedule: a pulse that holds and loops, a tween after a
// delay, a sound whose end starts a fade, a listener that blinks on its own times.
struct Program {
  test::World& w;
  Clip& pulse;
  Clip& mover;
  Clip& blinker;
  Clip& eyes;
  Visit<Program> visit;
  std::vector<std::string> log;
  SequenceId loop = 0;
  double nextBlink = 0.7;

  explicit Program(test::World& world)
      : w(world),
        pulse(add(w.screen(), box("pulse"))),
        mover(add(w.screen(), box("mover"), 300, 0)),
        blinker(add(w.screen(), box("blinker"), 600, 0)),
        eyes(add(w.screen(), box("eyes"), 900, 0)),
        visit(w.rt, this) {
    // Eyes shown for one frame of five, at 12 frames a second.
    for (int i = 0; i < 4; ++i) eyes.addFrame(nullptr);
    eyes.setRate(12);
    eyes.gotoAndPlay(2);
    loop = visit.play(SequenceSpec()
                          .then(tween(pulse).scaleTo(1.1, 0.5, ease::quartOut))
                          .then(tween(pulse).scaleTo(1, 0.5, ease::quartOut))
                          .then(tween(pulse).scaleTo(1, 1))
                          .onEnd(this, &Program::Loop));
    visit.start(tween(mover).yTo(200, 0.75).delay(1.3).onEnd(this, &Program::Moved));
    visit.play(SequenceSpec()
                   .callAt(1.1, [this] { note("timer"); })
                   .at(2.5, tween(mover).xTo(500, 0.5))
                   .callAt(3.2, [this] { mover.setScale(0.5); }));
    visit.onSoundEnd(w.audio.play(w.audio.createSound("Chimes")), &Program::ChimeEnded);
    visit.onFrame(&Program::Blink);
  }
  void note(const std::string& what) { log.push_back(std::to_string(w.rt.frames()) + " " + what); }
  void Loop() {
    note("loop");
    w.rt.tweener().restart(loop);
  }
  void Moved() { note("moved"); }
  void ChimeEnded() {
    note("chime");
    visit.start(tween(mover).fadeTo(0, 0.4).delay(0.3));
  }
  void Blink() {
    if (w.rt.now() + 1e-9 >= nextBlink) {
      note("blink");
      blinker.setVisible(!blinker.visible());
      nextBlink += 0.7;
    }
    w.rt.nothingUntil(nextBlink);
  }
  std::string state() const {
    std::ostringstream out;
    for (const Clip* c : {&pulse, &mover, &blinker, &eyes}) {
      out << c->name() << " " << c->x() << " " << c->y() << " " << c->scaleX() << " " << c->alpha()
          << " " << c->visible() << " " << c->currentFrame() << "; ";
    }
    return out.str();
  }
};

TEST(NextChange, FramesItSaysAreQuietChangeNothingWhenSkipped) {
  constexpr std::uint64_t kFrames = 8 * Runtime::kFramesPerSecond;
  test::World every;
  Program a(every);
  std::vector<std::string> states{a.state()};
  for (std::uint64_t f = 1; f <= kFrames; ++f) {
    every.rt.frame();
    states.push_back(a.state());
  }

  test::World skipping;
  Program b(skipping);
  std::uint64_t ran = 0;
  while (skipping.rt.frames() < kFrames) {
    const std::uint64_t next = std::min(skipping.rt.nextChange(), kFrames);
    // Each frame let pass shows what running it would have shown.
    while (skipping.rt.frames() + 1 < next) {
      skipping.rt.skip(1);
      ASSERT_EQ(b.state(), states[skipping.rt.frames()]) << "frame " << skipping.rt.frames();
    }
    skipping.rt.frame();
    ++ran;
    ASSERT_EQ(b.state(), states[skipping.rt.frames()]) << "frame " << skipping.rt.frames();
  }
  EXPECT_EQ(b.log, a.log);
  EXPECT_GE(a.log.size(), 8u);
  // The holds and the waits are slept through.
  EXPECT_LT(ran, kFrames * 3 / 4);
}

}  // namespace
}  // namespace md
