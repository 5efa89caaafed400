#include "platform/input/swipe_recognizer.h"

#include <cmath>

namespace md {

void SwipeRecognizer::down(Point p, double t) {
  active_ = true;
  start_ = p;
  recent_.clear();
  recent_.push_back({p, t});
}

void SwipeRecognizer::move(Point p, double t) {
  if (!active_) return;
  recent_.push_back({p, t});
  // Keep one sample older than the window, so the window's speed has a start.
  while (recent_.size() > 2 && t - recent_[1].t >= kWindow) recent_.pop_front();
}

std::optional<int> SwipeRecognizer::up(Point p, double t) {
  if (!active_) return std::nullopt;
  active_ = false;
  move(p, t);
  const Sample& from = recent_.front();
  const double seconds = std::max(t - from.t, 1.0 / 60);
  const double dx = p.x - from.p.x, dy = p.y - from.p.y;
  const double travelled = std::hypot(p.x - start_.x, p.y - start_.y);
  if (travelled < kMinDistance || std::hypot(dx, dy) / std::min(seconds, kWindow) < kMinSpeed) {
    return std::nullopt;
  }
  if (std::abs(dx) < std::abs(dy)) return 0;
  return dx > 0 ? 1 : -1;
}

}  // namespace md
