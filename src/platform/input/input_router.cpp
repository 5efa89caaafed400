/*
 * Turns the touches of one finger into handler calls. The touch methods only queue; `dispatch`
 * empties the queue, asks the stage what lies under each point, and calls the handlers of that
 * object and then of its parents. Since a handler may remove others or end the screen, the calls
 * due are listed by serial number first and looked up again one by one. The drag, the swipe and
 * the objects under the touch carry over between dispatches.
 */
#include "platform/input/input_router.h"

#include <algorithm>

namespace md {

// The first finger down holds the touch until it lifts. Another finger already resting then does
// not take over: its moves are dropped until it presses anew.
void InputRouter::touchDown(int finger, Point p) {
  if (primary_) return;
  primary_ = finger;
  queue_.push_back({Kind::Down, p});
}

void InputRouter::touchMove(int finger, Point p) {
  if (primary_ == finger) queue_.push_back({Kind::Move, p});
}

void InputRouter::touchUp(int finger, Point p) {
  if (primary_ != finger) return;
  primary_.reset();
  queue_.push_back({Kind::Up, p});
}

// A key already in use keeps its first function; to replace it, remove the key first. Serials only
// count up, so a removed handler's number is not taken by a later one.
void InputRouter::add(DisplayObject* object, const HandlerKey& key, std::function<void()> fn,
                      std::function<void(int)> swipe) {
  if (has(key)) return;
  handlers_.push_back({object, key, std::move(fn), std::move(swipe), nextSerial_++});
}

void InputRouter::onPress(DisplayObject& object, const HandlerKey& key, std::function<void()> fn) {
  add(&object, key, std::move(fn), nullptr);
}

void InputRouter::onMove(DisplayObject& object, const HandlerKey& key, std::function<void()> fn) {
  add(&object, key, std::move(fn), nullptr);
}

void InputRouter::onRelease(const HandlerKey& key, std::function<void()> fn) {
  add(nullptr, key, std::move(fn), nullptr);
}

void InputRouter::onSwipe(DisplayObject& object, const HandlerKey& key,
                          std::function<void(int)> fn) {
  add(&object, key, nullptr, std::move(fn));
}

void InputRouter::remove(const HandlerKey& key) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.key == key; });
}

bool InputRouter::has(const HandlerKey& key) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& h) { return h.key == key; });
}

void InputRouter::dropOwner(OwnerId owner) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.key.owner == owner; });
  // Without this the next move would still position the object on behalf of an owner that has
  // gone.
  if (drag_ && drag_->owner == owner) drag_.reset();
}

// Unless the centre is locked, the object keeps its distance from the finger, in its parent's
// units: at x 50 with the finger at 60 the offset is -10, so a finger at 80 puts it at 70. With
// the centre locked it jumps to the finger at once.
void InputRouter::startDrag(DisplayObject& object, bool lockCentre, std::optional<Rect> limit,
                            OwnerId owner) {
  Point offset{0, 0};
  if (!lockCentre && object.parent()) {
    const Point local = object.parent()->canvasToLocal(pointer_);
    offset = {object.x() - local.x, object.y() - local.y};
  }
  drag_ = Drag{&object, lockCentre, limit, offset, owner};
  if (lockCentre) follow(pointer_);
}

void InputRouter::stopDrag() { drag_.reset(); }

// Needs a drag in progress whose object still exists, as the pointer is used unchecked.
void InputRouter::follow(Point p) {
  DisplayObject& o = *drag_->object;
  const Point local = o.parent() ? o.parent()->canvasToLocal(p) : p;
  Point origin{local.x + drag_->offset.x, local.y + drag_->offset.y};
  if (const auto& r = drag_->limit) {
    // std::clamp needs its lower bound first, and a limit may have a negative size: x 100 with
    // width -40 allows 60 to 100.
    origin.x = std::clamp(origin.x, std::min(r->x, r->right()), std::max(r->x, r->right()));
    origin.y = std::clamp(origin.y, std::min(r->y, r->bottom()), std::max(r->y, r->bottom()));
  }
  o.setPosition(origin);
}

void InputRouter::runIfStillThere(std::uint64_t serial, int direction,
                                  const std::function<void()>& afterEach) {
  // A handler may remove others, or end the whole visit, before their turn comes.
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const Handler& h) { return h.serial == serial; });
  if (it == handlers_.end()) return;
  if (it->swipe) {
    // Runs a copy, because the handler may change the list and destroy the stored function while
    // it is running.
    auto fn = it->swipe;
    fn(direction);
  } else {
    auto fn = it->fn;
    fn();
  }
  if (afterEach) afterEach();
}

void InputRouter::bubble(DisplayObject* target, Event event, int direction,
                         const std::function<void()>& afterEach) {
  // The list is complete before any handler runs, so one added meanwhile waits for the next event
  // and no parent is followed after its object may have gone.
  std::vector<std::uint64_t> due;
  for (DisplayObject* o = target; o; o = o->parent()) {
    for (const auto& h : handlers_) {
      if (h.object == o && h.key.event == event) due.push_back(h.serial);
    }
  }
  for (auto serial : due) runIfStillThere(serial, direction, afterEach);
}

void InputRouter::setUnder(DisplayObject* target) {
  under_.clear();
  for (const DisplayObject* o = target; o; o = o->parent()) under_.push_back(o);
  underLife_ = target ? target->lifetime() : std::weak_ptr<const void>();
}

// Only objects the finger has newly come onto get a Move: going from one child to its sibling runs
// the sibling's handlers, not those of their shared parent.
void InputRouter::moveOnto(DisplayObject* target, const std::function<void()>& afterEach) {
  // Objects left behind by a screen change count as not under the touch any more.
  if (underLife_.expired()) under_.clear();
  std::vector<std::uint64_t> due;
  for (DisplayObject* o = target; o; o = o->parent()) {
    if (std::find(under_.begin(), under_.end(), o) != under_.end()) continue;
    for (const auto& h : handlers_) {
      if (h.object == o && h.key.event == Event::Move) due.push_back(h.serial);
    }
  }
  // Recorded before the handlers run, since one of them may destroy the target.
  setUnder(target);
  for (auto serial : due) runIfStillThere(serial, 0, afterEach);
}

void InputRouter::dispatch(double now, const std::function<void()>& afterEach) {
  // The queue is taken away first, so touches added by a handler wait for the next dispatch.
  auto queue = std::move(queue_);
  queue_.clear();
  for (const auto& q : queue) {
    pointer_ = q.p;
    switch (q.kind) {
      case Kind::Down: {
        DisplayObject* target = stage_.pressTargetAt(q.p);
        swipe_.down(q.p, now);
        swipeTarget_ = target;
        swipeLife_ = target ? target->lifetime() : std::weak_ptr<const void>();
        // The pressed object counts as already under the finger, so a small move on it does not
        // run its Move handlers.
        setUnder(target);
        bubble(target, Event::Press, 0, afterEach);
        break;
      }
      case Kind::Move: {
        swipe_.move(q.p, now);
        // The dragged object moves first, so the stage is searched with it in its new place.
        if (drag_) follow(q.p);
        moveOnto(stage_.pressTargetAt(q.p), afterEach);
        break;
      }
      case Kind::Up: {
        // Release handlers belong to no object and run wherever the finger lifts, after the drag
        // has reached that point. Lifting does not itself end the drag; `stopDrag` or `dropOwner`
        // does.
        if (drag_) follow(q.p);
        std::vector<std::uint64_t> due;
        for (const auto& h : handlers_) {
          if (h.key.event == Event::Release) due.push_back(h.serial);
        }
        for (auto serial : due) runIfStillThere(serial, 0, afterEach);
        if (auto direction = swipe_.up(q.p, now)) {
          // The object the swipe began on may have gone with a screen change since.
          if (swipeTarget_ && !swipeLife_.expired()) {
            bubble(swipeTarget_, Event::Swipe, *direction, afterEach);
          }
        }
        swipeTarget_ = nullptr;
        setUnder(nullptr);
        break;
      }
    }
  }
}

}  // namespace md
