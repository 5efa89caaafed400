#pragma once

#include "platform/runtime/visit.h"
#include "platform/scene/clip.h"

namespace md {

// A small screen that exercises the engine until the story's screens stand: the child taps the
// ball, which hops and changes colour, and swipes the star, which spins that way.
class TestScreen {
 public:
  TestScreen(Runtime& rt, DisplayObject& root);
  void enter();
  int taps() const { return taps_; }
  int spins() const { return spins_; }

 private:
  void BallPressed();
  void BallLanded();
  void StarSwiped(int direction);

  Runtime& rt_;
  Clip& ball_;
  DisplayObject& star_;
  Visit<TestScreen> visit_;
  int taps_ = 0;
  int spins_ = 0;
};

}  // namespace md
