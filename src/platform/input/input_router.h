#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/input/swipe_recognizer.h"
#include "platform/runtime/handler_key.h"
#include "platform/scene/stage.h"

namespace md {

// Routes the primary touch: presses to the art under it and up through its ancestors, releases
// to the whole stage, moves to the objects the touch moves onto, swipes to where they started;
// and drags.
class InputRouter {
 public:
  explicit InputRouter(Stage& stage) : stage_(stage) {}

  // Raw touches from the device or the simulator, handled at the next frame. The first finger
  // down is the primary touch until it lifts; other fingers are ignored.
  void touchDown(int finger, Point p);
  void touchMove(int finger, Point p);
  void touchUp(int finger, Point p);

  void onPress(DisplayObject& object, const HandlerKey& key, std::function<void()> fn);
  // Runs when the touch moves onto the object (its art or a descendant's) from elsewhere, not
  // while it moves about on it: a stroke across buttons sounds each one as the finger reaches it.
  void onMove(DisplayObject& object, const HandlerKey& key, std::function<void()> fn);
  void onRelease(const HandlerKey& key, std::function<void()> fn);
  void onSwipe(DisplayObject& object, const HandlerKey& key, std::function<void(int)> fn);
  void remove(const HandlerKey& key);
  bool has(const HandlerKey& key) const;
  void dropOwner(OwnerId owner);

  // The object follows the touch: its origin on the touch point (centre lock) or at its offset
  // from it, kept inside the limit (a rectangle in its parent's units; zero width or height
  // makes it a line).
  void startDrag(DisplayObject& object, bool lockCentre, std::optional<Rect> limit, OwnerId owner);
  void stopDrag();
  DisplayObject* dragged() const { return drag_ ? drag_->object : nullptr; }

  Point pointer() const { return pointer_; }

  // Whether touches wait for the next frame.
  bool pending() const { return !queue_.empty(); }
  // Handles the queued touches. `afterEach` runs after every handler.
  void dispatch(double now, const std::function<void()>& afterEach);

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    Point p;
  };
  struct Handler {
    DisplayObject* object;  // null for stage-wide releases
    HandlerKey key;
    std::function<void()> fn;
    std::function<void(int)> swipe;
    std::uint64_t serial;
  };
  struct Drag {
    DisplayObject* object;
    bool lockCentre;
    std::optional<Rect> limit;
    Point offset;
    OwnerId owner;
  };

  void add(DisplayObject* object, const HandlerKey& key, std::function<void()> fn,
           std::function<void(int)> swipe);
  void bubble(DisplayObject* target, Event event, int direction,
              const std::function<void()>& afterEach);
  void moveOnto(DisplayObject* target, const std::function<void()>& afterEach);
  void setUnder(DisplayObject* target);
  void runIfStillThere(std::uint64_t serial, int direction, const std::function<void()>& afterEach);
  void follow(Point p);

  Stage& stage_;
  std::vector<Queued> queue_;
  std::vector<Handler> handlers_;
  std::uint64_t nextSerial_ = 1;
  std::optional<int> primary_;
  Point pointer_;
  std::optional<Drag> drag_;
  SwipeRecognizer swipe_;
  DisplayObject* swipeTarget_ = nullptr;
  std::weak_ptr<const void> swipeLife_;
  // What the touch was on at its last press or move: the art's object and its ancestors.
  std::vector<const DisplayObject*> under_;
  std::weak_ptr<const void> underLife_;
};

}  // namespace md
