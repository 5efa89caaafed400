#include "platform/runtime/runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/clip.h"

namespace md {

Runtime::Runtime(Audio& audio, std::uint64_t seed) : audio_(audio), random_(seed) {
  tweener_.setAfterEach([this] { afterHandler(); });
}

void Runtime::cancelTweensUnder(const DisplayObject& root) {
  tweener_.cancelWhere([&](const Animatable& a) {
    const auto* o = dynamic_cast<const DisplayObject*>(&a);
    return o && root.contains(*o);
  });
}

void Runtime::closeOwner(OwnerId owner) {
  if (owner == kApplicationOwner) return;
  tweener_.dropOwner(owner);
  input_.dropOwner(owner);
  std::erase_if(listeners_, [&](const Listener& l) { return l.key.owner == owner; });
}

void Runtime::add(const HandlerKey& key, std::function<void()> fn) {
  if (has(key)) return;
  listeners_.push_back({key, std::move(fn), nextSerial_++});
}

void Runtime::onFrame(const HandlerKey& key, std::function<void()> fn) {
  HandlerKey k = key;
  k.event = Event::Frame;
  add(k, std::move(fn));
}

void Runtime::onFrameEnd(const HandlerKey& key, std::function<void()> fn) {
  HandlerKey k = key;
  k.event = Event::FrameEnd;
  add(k, std::move(fn));
}

void Runtime::onSoundEnd(PlayId play, const HandlerKey& key, std::function<void()> fn) {
  HandlerKey k = key;
  k.event = Event::SoundEnd;
  k.sourceId = play;
  add(k, std::move(fn));
}

void Runtime::onActivate(const HandlerKey& key, std::function<void()> fn) {
  HandlerKey k = key;
  k.event = Event::Activate;
  add(k, std::move(fn));
}

void Runtime::onDeactivate(const HandlerKey& key, std::function<void()> fn) {
  HandlerKey k = key;
  k.event = Event::Deactivate;
  add(k, std::move(fn));
}

void Runtime::remove(const HandlerKey& key) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.key == key; });
}

bool Runtime::has(const HandlerKey& key) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Listener& l) { return l.key == key; });
}

void Runtime::defer(std::function<void()> fn) {
  if (depth_ == 0) {
    fn();
    return;
  }
  deferred_.push_back(std::move(fn));
}

void Runtime::afterHandler() {
  // Deferred work may defer more; it all runs before the next handler.
  while (!deferred_.empty()) {
    auto batch = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : batch) fn();
  }
}

void Runtime::runListeners(Event event, PlayId play) {
  std::vector<std::uint64_t> due;
  for (const auto& l : listeners_) {
    if (l.key.event == event && (event != Event::SoundEnd || l.key.sourceId == play)) {
      due.push_back(l.serial);
    }
  }
  for (auto serial : due) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const Listener& l) { return l.serial == serial; });
    if (it == listeners_.end()) continue;
    auto fn = it->fn;
    it->busyFrom = -kForever;
    runningListener_ = serial;
    fn();
    runningListener_ = 0;
    afterHandler();
  }
}

void Runtime::nothingUntil(double time) {
  for (auto& l : listeners_) {
    if (l.serial == runningListener_ &&
        (l.key.event == Event::Frame || l.key.event == Event::FrameEnd)) {
      l.busyFrom = time;
    }
  }
}

namespace {

constexpr double kFrameSeconds = 1.0 / Runtime::kFramesPerSecond;
// How far ahead a clip's animation is looked at: beyond, a frame is run anyway.
constexpr int kClipLookahead = 60 * Runtime::kFramesPerSecond;

// The fewest frames until a playing clip under `o` shows other art on the canvas, if fewer than
// `fewest`; a clip that shows none within the lookahead counts as showing it then. What is
// hidden or off the canvas shows nothing, whatever its frame: it is turned all the same, by
// skip, and shows its frame in the next frame that runs.
int framesUntilNewArt(const DisplayObject& o, int fewest) {
  if (!o.isMask() && (!o.visible() || o.alpha() <= 0)) return fewest;
  if (o.kind() == Kind::Clip && static_cast<const Clip&>(o).animating()) {
    const Affine toCanvas = o.canvasMatrix();
    const Rect canvas{0, 0, Stage::kWidth, Stage::kHeight};
    const auto onCanvas = [&](const Drawing& d) {
      return d.inkBox() && toCanvas.mapRect(*d.inkBox()).overlaps(canvas);
    };
    fewest = std::min(fewest, static_cast<const Clip&>(o).advancesUntilNewArt(
                                  kFrameSeconds, kClipLookahead, onCanvas));
  }
  for (size_t i = 0; i < o.childCount() && fewest > 1; ++i) {
    fewest = framesUntilNewArt(o.childAt(i), fewest);
  }
  return fewest;
}

}  // namespace

std::uint64_t Runtime::nextChange() const {
  const std::uint64_t next = frames_ + 1;
  if (!lifecycle_.empty() || input_.pending()) return next;
  double at = std::min(tweener_.nextChange(), now() + audio_.nextEnd());
  for (const auto& l : listeners_) {
    if (l.key.event == Event::Frame || l.key.event == Event::FrameEnd) {
      at = std::min(at, l.busyFrom);
    }
  }
  if (at <= now()) return next;
  std::uint64_t first = kNoFrame;
  if (at != kForever) {
    // The frame whose time first reaches `at`: a hair early rather than late, since the tweens'
    // and sounds' own tests allow for rounding.
    constexpr double kRounding = 1e-4;
    const double ahead = std::ceil((at - now()) * kFramesPerSecond - kRounding);
    if (ahead < 1e15) first = frames_ + static_cast<std::uint64_t>(std::max(ahead, 1.0));
  }
  // A playing clip's frames pass unseen (skip turns them) until it shows other art.
  const int clipFrames = framesUntilNewArt(stage_.root(), kClipLookahead + 1);
  if (clipFrames <= kClipLookahead) {
    first = std::min(first, frames_ + static_cast<std::uint64_t>(clipFrames));
  }
  return first;
}

void Runtime::skip(std::uint64_t count) {
  // Exactly as the frames would have: the simulated sound's clock, and the clips' animations.
  for (std::uint64_t i = 0; i < count; ++i) audio_.advance(kFrameSeconds);
  stage_.root().forEach([&](DisplayObject& o) {
    if (o.kind() != Kind::Clip) return;
    auto& c = static_cast<Clip&>(o);
    for (std::uint64_t i = 0; i < count && c.animating(); ++i) c.advance(kFrameSeconds);
  });
  frames_ += count;
  tweener_.beginFrame(now());
}

void Runtime::frame() {
  ++frames_;
  const double t = now();
  ++depth_;
  tweener_.beginFrame(t);
  audio_.advance(1.0 / kFramesPerSecond);

  input_.dispatch(t, [this] { afterHandler(); });
  auto lifecycle = std::move(lifecycle_);
  lifecycle_.clear();
  for (Event e : lifecycle) runListeners(e, 0);

  for (PlayId play : audio_.takeEnded()) runListeners(Event::SoundEnd, play);

  tweener_.advance();

  stage_.root().forEach([](DisplayObject& o) {
    if (o.kind() == Kind::Clip) static_cast<Clip&>(o).advance(kFrameSeconds);
  });

  runListeners(Event::Frame, 0);
  --depth_;
  afterHandler();
  ++depth_;
  runListeners(Event::FrameEnd, 0);
  --depth_;
  afterHandler();
}

}  // namespace md
