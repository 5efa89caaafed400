#pragma once

#include <optional>
#include <type_traits>

#include "platform/runtime/runtime.h"

namespace md {

// What one screen visit arms: handlers, per-frame listeners, sound-end listeners, tweens,
// sequences and drags. Ending the visit drops it all at once; nothing it armed runs afterwards,
// and nothing can be armed on it any more.
class VisitScope {
 public:
  explicit VisitScope(Runtime& rt) : rt_(rt), owner_(rt.openOwner()) {}
  VisitScope(const VisitScope&) = delete;
  VisitScope& operator=(const VisitScope&) = delete;
  ~VisitScope() { end(); }

  void end() {
    if (open_) rt_.closeOwner(owner_);
    open_ = false;
  }
  bool open() const { return open_; }
  OwnerId owner() const { return owner_; }
  Runtime& runtime() const { return rt_; }

  TweenId start(TweenSpec spec) { return open_ ? rt_.tweener().start(std::move(spec), owner_) : 0; }
  // Created stopped; play() starts it.
  SequenceId sequence(SequenceSpec spec) {
    return open_ ? rt_.tweener().sequence(std::move(spec), owner_) : 0;
  }
  SequenceId play(SequenceSpec spec) {
    const SequenceId id = sequence(std::move(spec));
    rt_.tweener().play(id);
    return id;
  }
  // The finger takes the item's position over from any tween still moving it (a drop-in, a
  // bounce home), so the item follows the finger from the first move.
  void startDrag(DisplayObject& o, bool lockCentre, std::optional<Rect> limit = std::nullopt) {
    if (!open_) return;
    rt_.tweener().takeOver(o, {Prop::X, Prop::Y});
    rt_.input().startDrag(o, lockCentre, limit, owner_);
  }
  void stopDrag() { rt_.input().stopDrag(); }

 private:
  Runtime& rt_;
  OwnerId owner_;
  bool open_ = true;
};

// A visit of one screen class: its handlers are its member functions, named as the story
// names them.
template <class C>
class Visit : public VisitScope {
 public:
  using Handler = void (C::*)();
  using SwipeHandler = void (C::*)(int);

  Visit(Runtime& rt, C* self) : VisitScope(rt), from_(self), to_(&same) {}
  // For a base class that holds the visit of the class deriving from it. The base is built
  // before C is, so it cannot point at C yet: the conversion waits until the visit is used.
  template <class Base>
  requires(std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>) Visit(Runtime& rt, Base* base)
      : VisitScope(rt), from_(base), to_(&derived<Base>) {}
  C& self() const { return *to_(from_); }

  void onPress(DisplayObject& o, Handler fn) {
    if (open()) runtime().input().onPress(o, key(&o, Event::Press, fn), bind(fn));
  }
  void offPress(DisplayObject& o, Handler fn) {
    runtime().input().remove(key(&o, Event::Press, fn));
  }
  bool armed(DisplayObject& o, Handler fn) const {
    return runtime().input().has(key(&o, Event::Press, fn));
  }
  void onMove(DisplayObject& o, Handler fn) {
    if (open()) runtime().input().onMove(o, key(&o, Event::Move, fn), bind(fn));
  }
  void offMove(DisplayObject& o, Handler fn) { runtime().input().remove(key(&o, Event::Move, fn)); }
  // A release anywhere on the stage.
  void onRelease(Handler fn) {
    if (open()) runtime().input().onRelease(key(nullptr, Event::Release, fn), bind(fn));
  }
  void offRelease(Handler fn) { runtime().input().remove(key(nullptr, Event::Release, fn)); }
  void onSwipe(DisplayObject& o, SwipeHandler fn) {
    if (!open()) return;
    runtime().input().onSwipe(o, key(&o, Event::Swipe, fn),
                              [s = &self(), fn](int d) { (s->*fn)(d); });
  }
  void offSwipe(DisplayObject& o, SwipeHandler fn) {
    runtime().input().remove(key(&o, Event::Swipe, fn));
  }
  void onFrame(Handler fn) {
    if (open()) runtime().onFrame(key(nullptr, Event::Frame, fn), bind(fn));
  }
  void offFrame(Handler fn) { runtime().remove(key(nullptr, Event::Frame, fn)); }
  void onSoundEnd(PlayId play, Handler fn) {
    if (open()) runtime().onSoundEnd(play, key(nullptr, Event::SoundEnd, fn), bind(fn));
  }
  void offSoundEnd(PlayId play, Handler fn) {
    HandlerKey k = key(nullptr, Event::SoundEnd, fn);
    k.sourceId = play;
    runtime().remove(k);
  }

 private:
  template <class F>
  HandlerKey key(const void* source, Event e, F fn) const {
    return HandlerKey::of(source, e, owner(), &self(), fn);
  }
  std::function<void()> bind(Handler fn) const {
    return [s = &self(), fn] { (s->*fn)(); };
  }

  static C* same(void* self) { return static_cast<C*>(self); }
  template <class Base>
  static C* derived(void* base) {
    return static_cast<C*>(static_cast<Base*>(base));
  }

  void* from_;
  C* (*to_)(void*);
};

}  // namespace md
