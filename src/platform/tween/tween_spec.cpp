#include "platform/tween/tween_spec.h"

#include <algorithm>

namespace md {

TweenSpec& TweenSpec::to(Prop p, double value) {
  for (auto& [prop, v] : targets_) {
    if (prop == p) {
      v = value;
      return *this;
    }
  }
  targets_.emplace_back(p, value);
  return *this;
}

TweenSpec& TweenSpec::moveTo(Point p, double seconds, Easing e) {
  return to(Prop::X, p.x).to(Prop::Y, p.y).over(seconds).ease(e);
}
TweenSpec& TweenSpec::xTo(double x, double seconds, Easing e) {
  return to(Prop::X, x).over(seconds).ease(e);
}
TweenSpec& TweenSpec::yTo(double y, double seconds, Easing e) {
  return to(Prop::Y, y).over(seconds).ease(e);
}
TweenSpec& TweenSpec::rotateTo(double degrees, double seconds, Easing e) {
  return to(Prop::Rotation, degrees).over(seconds).ease(e);
}
TweenSpec& TweenSpec::scaleTo(double scale, double seconds, Easing e) {
  return to(Prop::ScaleX, scale).to(Prop::ScaleY, scale).over(seconds).ease(e);
}
TweenSpec& TweenSpec::fadeTo(double alpha, double seconds, Easing e) {
  return to(Prop::Alpha, alpha).over(seconds).ease(e);
}
TweenSpec& TweenSpec::volumeTo(double volume, double seconds, Easing e) {
  return to(Prop::Volume, volume).over(seconds).ease(e);
}
TweenSpec& TweenSpec::frameTo(int frame, double seconds, Easing e) {
  return to(Prop::Frame, frame).over(seconds).ease(e);
}
TweenSpec& TweenSpec::transformTo(const Transform& t, double seconds, Easing e) {
  return to(Prop::X, t.x)
      .to(Prop::Y, t.y)
      .to(Prop::Rotation, t.rotation)
      .to(Prop::ScaleX, t.scaleX)
      .to(Prop::ScaleY, t.scaleY)
      .over(seconds)
      .ease(e);
}
TweenSpec& TweenSpec::curveThrough(std::vector<CurvePoint> points, double seconds, Easing e) {
  return path(PathKind::Curve, std::move(points), seconds, e);
}
TweenSpec& TweenSpec::pathThrough(std::vector<CurvePoint> points, double seconds, Easing e) {
  return path(PathKind::Segments, std::move(points), seconds, e);
}

TweenSpec& TweenSpec::path(PathKind kind, std::vector<CurvePoint> points, double seconds,
                           Easing e) {
  pathKind_ = points.empty() ? PathKind::None : kind;
  path_ = std::move(points);
  return over(seconds).ease(e);
}

void SequenceSpec::extend(double end) { end_ = std::max(end_, end); }

SequenceSpec& SequenceSpec::at(double seconds, TweenSpec t) {
  extend(seconds + t.startDelay() + t.duration());
  lanes_.push_back({seconds, std::move(t), {}});
  return *this;
}

SequenceSpec& SequenceSpec::then(TweenSpec t) { return at(end_, std::move(t)); }

SequenceSpec& SequenceSpec::together(std::vector<TweenSpec> ts) {
  const double start = end_;
  for (auto& t : ts) at(start, std::move(t));
  return *this;
}

SequenceSpec& SequenceSpec::call(std::function<void()> fn) { return callAt(end_, std::move(fn)); }

SequenceSpec& SequenceSpec::callAt(double seconds, std::function<void()> fn) {
  extend(seconds);
  lanes_.push_back({seconds, std::nullopt, std::move(fn)});
  return *this;
}

}  // namespace md
