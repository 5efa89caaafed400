#pragma once

#include "platform/runtime/runtime.h"
#include "platform/scene/clip.h"
#include "platform/scene/scene_file.h"

namespace md {

// Which of the shared arrows a screen shows.
enum class Arrows { None, Back, Both };

// The next and back arrows: above every screen, keeping their state from one page to the next.
// A screen without them puts them back as drawn, so the next page finds the next arrow waiting
// out of view.
class SharedControls {
 public:
  static constexpr double kNextArrowWaiting = 854;

  SharedControls(Runtime& rt, const SceneLoader& scenes);

  Clip& nextArrow() { return *next_; }
  Clip& backArrow() { return *back_; }
  // Before a screen's entry.
  void prepareFor(Arrows arrows);

 private:
  Runtime& rt_;
  Clip* next_;
  Clip* back_;
  Point nextDrawn_;
};

}  // namespace md
