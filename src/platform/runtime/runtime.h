#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/input/input_router.h"
#include "platform/runtime/handler_key.h"
#include "platform/runtime/random_source.h"
#include "platform/scene/stage.h"
#include "platform/tween/tweener.h"

namespace md {

// The frame loop and everything it drives. One frame, in this order: queued touches and
// lifecycle notifications; ends of sound plays; tweens and sequences; clip animations;
// per-frame listeners; frame-end listeners. Drawing follows, by the device program. Every handler
// runs to its end before the next one starts.
class Runtime {
 public:
  static constexpr int kFramesPerSecond = 60;

  explicit Runtime(Audio& audio, std::uint64_t seed = std::random_device{}());

  Stage& stage() { return stage_; }
  Tweener& tweener() { return tweener_; }
  InputRouter& input() { return input_; }
  Audio& audio() { return audio_; }
  RandomSource& random() { return random_; }

  // Virtual time: whole frames since the start.
  std::uint64_t frames() const { return frames_; }
  double now() const { return static_cast<double>(frames_) / kFramesPerSecond; }
  void frame();

  // Frames in which nothing would change need not be run: a device may sleep through them.
  static constexpr std::uint64_t kNoFrame = std::numeric_limits<std::uint64_t>::max();
  // The first frame, from the next on, in which something may change or run: a queued touch or
  // lifecycle notification, a sound's end, a tween or sequence, a playing clip, a per-frame or
  // frame-end listener. Never later than that frame, at most a frame early. kNoFrame when
  // nothing is scheduled: only a touch, a notification or a sound's end (which wakes the device
  // program) changes anything then.
  std::uint64_t nextChange() const;
  // Lets `count` frames pass without running them, as frames that nextChange() says change
  // nothing: virtual time moves on and everything stands.
  void skip(std::uint64_t count);
  // Said by the per-frame or frame-end listener now running: it has nothing to do before
  // virtual time `time`, or ever (kForever), unless a frame runs before then for another reason,
  // when it is run and says again. A listener that says nothing is run every frame.
  static constexpr double kForever = std::numeric_limits<double>::infinity();
  void nothingUntil(double time);

  // Cancels every tween of the object and of its descendants, without completions.
  void cancelTweensUnder(const DisplayObject& root);

  // Owners of handlers, tweens and drags; closing one drops all it owns at once.
  OwnerId openOwner() { return nextOwner_++; }
  void closeOwner(OwnerId owner);

  void onFrame(const HandlerKey& key, std::function<void()> fn);
  // Once the frame's work is all done, screen changes included, just before it is drawn: for
  // what shows the state the frame ended in.
  void onFrameEnd(const HandlerKey& key, std::function<void()> fn);
  // The play's end, when it reaches its end by itself.
  void onSoundEnd(PlayId play, const HandlerKey& key, std::function<void()> fn);
  void onActivate(const HandlerKey& key, std::function<void()> fn);
  void onDeactivate(const HandlerKey& key, std::function<void()> fn);
  void remove(const HandlerKey& key);
  bool has(const HandlerKey& key) const;

  // Lifecycle notifications from the platform, handled at the next frame.
  void deactivate() { lifecycle_.push_back(Event::Deactivate); }
  void activate() { lifecycle_.push_back(Event::Activate); }

  // Runs once the handler now running has returned (at once outside any handler): a screen
  // switch is safe from inside any callback.
  void defer(std::function<void()> fn);

 private:
  struct Listener {
    HandlerKey key;
    std::function<void()> fn;
    std::uint64_t serial;
    // For a per-frame or frame-end listener: the time it next has something to do.
    double busyFrom = -kForever;
  };
  void add(const HandlerKey& key, std::function<void()> fn);
  void runListeners(Event event, PlayId play);
  void afterHandler();

  Audio& audio_;
  Stage stage_;
  Tweener tweener_;
  InputRouter input_{stage_};
  RandomSource random_;
  std::uint64_t frames_ = 0;
  OwnerId nextOwner_ = 1;
  std::vector<Listener> listeners_;
  std::uint64_t nextSerial_ = 1;
  std::vector<Event> lifecycle_;
  std::vector<std::function<void()>> deferred_;
  int depth_ = 0;                      // handlers running now
  std::uint64_t runningListener_ = 0;  // the serial of the listener running now
};

}  // namespace md
