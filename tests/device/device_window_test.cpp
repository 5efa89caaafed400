#include "platform/display/device_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/sim_audio.h"
#include "platform/scene/clip.h"
#include "platform/scene/drawing.h"
#include "platform/tween/tween_spec.h"

namespace md {
namespace {

// The window's size for the room the screen has: the canvas's own, a whole multiple of it where
// there is room, else the largest of its shape that fits.
TEST(WindowedSize, FitsTheRoomAtTheCanvasShape) {
  struct Case {
    SDL_Point room, size;
  };
  const Case cases[] = {{{1152, 768}, {1152, 768}},   {{1600, 1000}, {1152, 768}},
                        {{2560, 1400}, {1152, 768}},  {{1364, 743}, {1114, 743}},
                        {{1024, 600}, {900, 600}},    {{800, 1200}, {800, 533}},
                        {{3840, 2100}, {2304, 1536}}, {{5000, 2400}, {3456, 2304}}};
  for (const Case& c : cases) {
    const SDL_Point size = DeviceWindow::windowedSize(c.room);
    EXPECT_EQ(size.x, c.size.x) << c.room.x << " x " << c.room.y;
    EXPECT_EQ(size.y, c.size.y) << c.room.x << " x " << c.room.y;
  }
}

struct Window : ::testing::Test {
  // Runs before the window member is built, so SDL starts on the dummy driver; the 0 keeps a
  // driver already set in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  SimAudio audio{SoundManifest({{"Blip", "Blip.ogg", 0.25, {}}})};
  Runtime rt{audio, 1};
  DeviceWindow window{{"test", false, 1152, 768, {}, {}}};
  std::vector<std::string> log;

  void SetUp() override {
    // Pumping first brings pending events into the queue, where the flush can drop them; left
    // there, they could add lines to the log.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the dummy driver's own start-up events
    const HandlerKey key{nullptr, 0, Event::Activate, kApplicationOwner, this, {}};
    rt.onActivate(key, [this] { log.push_back("activate"); });
    rt.onDeactivate(key, [this] { log.push_back("deactivate"); });
    auto button = std::make_unique<Clip>("button");
    // The button covers the whole canvas, so a press at either position used below lands on it.
    button->addFrame(Drawing::fromSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1152 768'><rect width='1152' "
        "height='768'/></svg>",
        "all"));
    DisplayObject& b = rt.stage().screenLayer().addChild(std::move(button));
    rt.input().onPress(b, {&b, 0, Event::Press, kApplicationOwner, this, {}},
                       [this] { log.push_back("press"); });
    rt.input().onRelease({nullptr, 0, Event::Release, kApplicationOwner, this, {}},
                         [this] { log.push_back("release"); });
  }

  void push(SDL_Event e) { SDL_PushEvent(&e); }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window.window());
    push(e);
  }
  void button(Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 100;
    e.button.windowID = SDL_GetWindowID(window.window());
    push(e);
  }
  void finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window, so this is its middle.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    push(e);
  }
  // Handles everything pushed so far, then delivers it in one frame.
  void runQueued() {
    // Queued last, so run gets through the events before it and then returns.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window.run(rt, [] {});
    rt.frame();
  }
};

TEST_F(Window, MinimisingAndRestoringNotifyOncePerChange) {
  // Five events but three changes: hidden after minimised and shown after restored leave the state
  // as it was, so they log nothing.
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_HIDDEN);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  windowEvent(SDL_WINDOWEVENT_SHOWN);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  runQueued();
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
}

TEST_F(Window, BackgroundAndForegroundOfATabletAreCaughtByTheFilter) {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  push(e);
  runQueued();
  EXPECT_EQ(log, std::vector<std::string>{"deactivate"});
  // The same window is run a second time, so the quit that ended the first run must not stick.
  e.type = SDL_APP_DIDENTERFOREGROUND;
  push(e);
  runQueued();
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(Window, TouchesArriveOnceAndNotAgainAsAMouse) {
  finger(SDL_FINGERDOWN, 7);
  finger(SDL_FINGERDOWN, 8);  // a second finger is ignored
  finger(SDL_FINGERUP, 8);
  finger(SDL_FINGERUP, 7);
  button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);  // the synthetic copy of the touch
  button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
  runQueued();
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

TEST_F(Window, TheMouseIsThePointerToo) {
  button(SDL_MOUSEBUTTONDOWN, 0);
  button(SDL_MOUSEBUTTONUP, 0);
  runQueued();
  EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

TEST_F(Window, ThePointerIsInCanvasUnitsWhateverTheWindowSize) {
  // Twice the canvas each way, so window pixel 100 is 100 / 2 = 50 canvas units.
  SDL_SetWindowSize(window.window(), 2304, 1536);
  button(SDL_MOUSEBUTTONDOWN, 0);  // at window pixel 100, 100
  runQueued();
  EXPECT_DOUBLE_EQ(rt.input().pointer().x, 50);
  EXPECT_DOUBLE_EQ(rt.input().pointer().y, 50);
}

// Between the frames that something asks for the loop sleeps, and the frames in between pass
// unrun; what was asked for comes in its own frame all the same. A timer at 0.3 s; a touch that
// came meanwhile, in the frame after; a sound's end, in the frame it ends in; then, with
// nothing scheduled at all, a touch from another thread wakes the loop.
TEST_F(Window, SleepsBetweenTheFramesSomethingAsksFor) {
  using Seen = std::pair<std::string, std::uint64_t>;
  std::vector<Seen> seen;
  int ran = 0;
  std::thread later;
  const HandlerKey key{nullptr, 0, Event::FrameEnd, kApplicationOwner, &seen, {}};
  rt.onFrameEnd(key, [&] {
    ++ran;
    rt.nothingUntil(Runtime::kForever);
  });
  const auto soundEnded = [&] {
    seen.emplace_back("sound", rt.frames());
    later = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      button(SDL_MOUSEBUTTONDOWN, 0);
    });
  };
  DisplayObject& all = rt.stage().screenLayer().childAt(0);
  rt.input().onPress(all, {&all, 0, Event::Press, kApplicationOwner, &seen, {}}, [&] {
    seen.emplace_back("press", rt.frames());
    if (seen.size() == 4) push(SDL_Event{SDL_QUIT});
  });
  rt.tweener().play(rt.tweener().sequence(SequenceSpec().callAt(0.3, [&] {
    seen.emplace_back("timer", rt.frames());
    button(SDL_MOUSEBUTTONDOWN, 0);
    button(SDL_MOUSEBUTTONUP, 0);
    rt.onSoundEnd(audio.play(audio.createSound("Blip")), key, soundEnded);
  })));
  // A loop that failed to wake is stopped, to fail here rather than hang.
  std::promise<void> finished;
  std::thread watchdog([this, f = finished.get_future()] {
    if (f.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
      push(SDL_Event{SDL_QUIT});
    }
  });
  window.run(rt, [] {});
  finished.set_value();
  watchdog.join();
  if (later.joinable()) later.join();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Seen{"timer", 18}));
  EXPECT_EQ(seen[1], (Seen{"press", 19}));
  EXPECT_EQ(seen[2], (Seen{"sound", 33}));
  EXPECT_EQ(seen[3].first, "press");
  EXPECT_GT(seen[3].second, 33u);
  // The first frame, the timer, the touches, the sound's end: not the frames between.
  EXPECT_LE(ran, 6);
}

}  // namespace
}  // namespace md
