#pragma once

#include <deque>
#include <optional>

#include "platform/scene/geometry.h"

namespace md {

// Tells a swipe from a touch's raw motion: a flick, quick over its last moments and far enough
// in all, however long the finger rested before. Its direction is +1 rightwards, -1 leftwards,
// 0 when the flick is mostly vertical.
class SwipeRecognizer {
 public:
  static constexpr double kMinDistance = 60;  // canvas units, from touch-down to lift
  static constexpr double kWindow = 0.2;      // seconds of motion that decide the speed
  static constexpr double kMinSpeed = 300;    // canvas units per second over that window

  void down(Point p, double t);
  void move(Point p, double t);
  // The swipe's direction, if the motion that ends here was one.
  std::optional<int> up(Point p, double t);

 private:
  struct Sample {
    Point p;
    double t;
  };
  bool active_ = false;
  Point start_;
  std::deque<Sample> recent_;
};

}  // namespace md
