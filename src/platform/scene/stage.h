#pragma once

#include <memory>

#include "platform/scene/display_object.h"

namespace md {

// The whole canvas: the current screen's layer with the shared controls' layer above it.
class Stage {
 public:
  static constexpr double kWidth = 1152;
  static constexpr double kHeight = 768;

  Stage();

  DisplayObject& root() { return root_; }
  DisplayObject& screenLayer() { return *screens_; }
  DisplayObject& controlsLayer() { return *controls_; }
  const DisplayObject& root() const { return root_; }

  // Discards whatever the screen layer holds and puts `screen` there.
  DisplayObject& setScreen(std::unique_ptr<DisplayObject> screen);
  void clearScreen();

  // The object owning the topmost shown art whose pixel at the canvas point is not transparent,
  // skipping `exclude` and its descendants. Alpha 0 art still counts; hidden art does not.
  DisplayObject* artUnderPoint(Point canvas, const DisplayObject* exclude = nullptr) const;
  // The same, counting only art that takes input: where a press lands.
  DisplayObject* pressTargetAt(Point canvas) const;
  // What a finger aiming at `aimedAt` meets first at the point: the topmost art that takes
  // input, counting all of `aimedAt`'s own art as if it did.
  DisplayObject* touchedAt(Point canvas, const DisplayObject& aimedAt) const;
  // The drop test of a drag: whether the topmost art at the point, not counting the dragged
  // item's own, belongs directly to the target. Art of the target's children does not count,
  // and any art above the target hides it.
  bool dropHits(Point canvas, const DisplayObject& dragged, const DisplayObject& target) const {
    return artUnderPoint(canvas, &dragged) == &target;
  }
  // Moves an object beneath all art of the screen, keeping where it appears on the canvas.
  void moveBeneathScreen(DisplayObject& object);

 private:
  DisplayObject root_{"stage"};
  DisplayObject* screens_;
  DisplayObject* controls_;
};

// The same hit test within any subtree (its root's own transform included).
DisplayObject* artUnderPointIn(const DisplayObject& root, Point canvas,
                               const DisplayObject* exclude, bool inputOnly);

}  // namespace md
