#pragma once

#include <optional>

#include "platform/scene/geometry.h"

namespace md {

// Tells a swipe from a touch's raw motion: quick enough and far enough between touch-down and
// lift. Its direction is +1 rightwards, -1 leftwards, 0 when the motion is mostly vertical.
class SwipeRecognizer {
 public:
  static constexpr double kMinDistance = 60;  // canvas units
  static constexpr double kMaxSeconds = 1.0;
  static constexpr double kMinSpeed = 150;  // canvas units per second

  void down(Point p, double t);
  void move(Point p, double t);
  // The swipe's direction, if the motion that ends here was one.
  std::optional<int> up(Point p, double t);

 private:
  bool active_ = false;
  Point start_;
  double startTime_ = 0;
};

}  // namespace md
