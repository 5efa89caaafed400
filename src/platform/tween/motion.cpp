#include "platform/tween/motion.h"

#include <algorithm>
#include <cmath>

namespace md {
namespace {

// Catmull-Rom through p1..p2 with neighbours p0 and p3.
double catmullRom(double p0, double p1, double p2, double p3, double u) {
  const double u2 = u * u, u3 = u2 * u;
  return 0.5 * ((2 * p1) + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u2 +
                (-p0 + 3 * p1 - 3 * p2 + p3) * u3);
}

template <class Get>
double curveAt(size_t count, const Get& get, double e) {
  const size_t segments = count - 1;
  const double s = std::clamp(e, 0.0, 1.0) * static_cast<double>(segments);
  const size_t i = std::min(static_cast<size_t>(s), segments - 1);
  const double u = s - static_cast<double>(i);
  const double p1 = get(i), p2 = get(i + 1);
  const double p0 = i == 0 ? 2 * p1 - p2 : get(i - 1);
  const double p3 = i + 2 < count ? get(i + 2) : 2 * p2 - p1;
  return catmullRom(p0, p1, p2, p3, u);
}

}  // namespace

void Motion::begin() {
  Animatable& t = *spec_.target();
  props_.reset();
  for (const auto& [p, v] : spec_.targets()) props_.set(static_cast<size_t>(p));
  points_.clear();
  rotations_.clear();
  lengths_.clear();
  if (spec_.pathKind() != PathKind::None) {
    props_.set(static_cast<size_t>(Prop::X));
    props_.set(static_cast<size_t>(Prop::Y));
    points_.push_back({t.get(Prop::X), t.get(Prop::Y)});
    for (const auto& p : spec_.path()) points_.push_back({p.x, p.y});
    const bool rotates = std::any_of(spec_.path().begin(), spec_.path().end(),
                                     [](const CurvePoint& p) { return p.rotation.has_value(); });
    if (rotates) {
      props_.set(static_cast<size_t>(Prop::Rotation));
      rotations_.push_back(t.get(Prop::Rotation));
      for (const auto& p : spec_.path())
        rotations_.push_back(p.rotation.value_or(rotations_.back()));
    }
    lengths_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) {
      lengths_.push_back(lengths_.back() + std::hypot(points_[i].x - points_[i - 1].x,
                                                      points_[i].y - points_[i - 1].y));
    }
  }
  for (size_t i = 0; i < kPropCount; ++i) {
    if (props_[i]) from_[i] = t.get(static_cast<Prop>(i));
  }
  if (!everBegun_) {
    firstFrom_ = from_;
    everBegun_ = true;
  }
  owned_ = props_;
}

void Motion::restoreFirstStart() const {
  if (!everBegun_ || !targetAlive()) return;
  for (size_t i = 0; i < kPropCount; ++i) {
    if (props_[i]) spec_.target()->set(static_cast<Prop>(i), firstFrom_[i]);
  }
}

bool Motion::still() const {
  if (!targetAlive()) return false;
  if (!points_.empty() && (drives(Prop::X) || drives(Prop::Y) || drives(Prop::Rotation))) {
    return false;
  }
  const Animatable& t = *spec_.target();
  return std::all_of(spec_.targets().begin(), spec_.targets().end(), [&](const auto& target) {
    const auto [prop, to] = target;
    const size_t i = static_cast<size_t>(prop);
    return !owned_[i] || (from_[i] == to && t.get(prop) == to);
  });
}

void Motion::apply(double linearProgress) {
  if (!targetAlive()) return;
  const double p = std::clamp(linearProgress, 0.0, 1.0);
  // The end is exact whatever the easing's rounding.
  const double e = p >= 1 ? 1 : spec_.easing()(p);
  Animatable& t = *spec_.target();
  for (const auto& [prop, to] : spec_.targets()) {
    const size_t i = static_cast<size_t>(prop);
    if (owned_[i]) t.set(prop, p >= 1 ? to : from_[i] + (to - from_[i]) * e);
  }
  if (!points_.empty()) applyPath(e);
}

void Motion::applyPath(double e) {
  Animatable& t = *spec_.target();
  double x, y, r = 0;
  const bool rotates = !rotations_.empty();
  if (spec_.pathKind() == PathKind::Curve) {
    x = curveAt(
        points_.size(), [&](size_t i) { return points_[i].x; }, e);
    y = curveAt(
        points_.size(), [&](size_t i) { return points_[i].y; }, e);
    if (rotates)
      r = curveAt(
          rotations_.size(), [&](size_t i) { return rotations_[i]; }, e);
  } else {
    // Even speed along the segments; the eased value may overshoot past either end.
    const double total = lengths_.back();
    const size_t last = points_.size() - 1;
    size_t i = 0;
    double u = 0;
    if (total > 0) {
      const double d = e * total;
      while (i + 1 < last && lengths_[i + 1] < d) ++i;
      const double seg = lengths_[i + 1] - lengths_[i];
      u = seg > 0 ? (d - lengths_[i]) / seg : 1;
    } else {
      i = last - 1;
      u = e;
    }
    x = points_[i].x + (points_[i + 1].x - points_[i].x) * u;
    y = points_[i].y + (points_[i + 1].y - points_[i].y) * u;
    if (rotates) r = rotations_[i] + (rotations_[i + 1] - rotations_[i]) * u;
  }
  if (e >= 1) {
    x = points_.back().x;
    y = points_.back().y;
    if (rotates) r = rotations_.back();
  }
  if (drives(Prop::X)) t.set(Prop::X, x);
  if (drives(Prop::Y)) t.set(Prop::Y, y);
  if (rotates && drives(Prop::Rotation)) t.set(Prop::Rotation, r);
}

}  // namespace md
