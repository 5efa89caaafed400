#include "platform/input/swipe_recognizer.h"

#include <cmath>

namespace md {

void SwipeRecognizer::down(Point p, double t) {
  active_ = true;
  start_ = p;
  startTime_ = t;
}

void SwipeRecognizer::move(Point p, double t) {
  // A finger that rests and then flicks starts its swipe where the flick starts.
  if (active_ && t - startTime_ > kMaxSeconds) down(p, t);
}

std::optional<int> SwipeRecognizer::up(Point p, double t) {
  if (!active_) return std::nullopt;
  active_ = false;
  const double dx = p.x - start_.x, dy = p.y - start_.y;
  const double distance = std::hypot(dx, dy);
  const double seconds = std::max(t - startTime_, 1.0 / 60);
  if (distance < kMinDistance || seconds > kMaxSeconds || distance / seconds < kMinSpeed) {
    return std::nullopt;
  }
  if (std::abs(dx) < std::abs(dy)) return 0;
  return dx > 0 ? 1 : -1;
}

}  // namespace md
