#include "platform/runtime/runtime.h"

#include <algorithm>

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
    fn();
    afterHandler();
  }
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
    if (o.kind() == Kind::Clip) static_cast<Clip&>(o).advance(1.0 / kFramesPerSecond);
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
