#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/tween/animatable.h"
#include "platform/tween/easing.h"

namespace md {

// A point of a motion path; a rotation listed with it is reached together with the point.
struct CurvePoint {
  CurvePoint(double px, double py, std::optional<double> r = std::nullopt)
      : x(px), y(py), rotation(r) {}
  double x;
  double y;
  std::optional<double> rotation;
};

struct Transform {
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

enum class PathKind { None, Curve, Segments };

// What one tween does: targets for properties, or a path, over a duration after a delay.
// Start values are taken when the tween starts, after its delay.
class TweenSpec {
 public:
  explicit TweenSpec(Animatable& target) : target_(&target), life_(target.lifetime()) {}

  TweenSpec& to(Prop p, double value);
  TweenSpec& over(double seconds) { duration_ = seconds; return *this; }
  TweenSpec& ease(Easing e) { easing_ = e; return *this; }
  TweenSpec& delay(double seconds) { delay_ = seconds; return *this; }

  TweenSpec& moveTo(Point p, double seconds, Easing e = ease::quadOut);
  TweenSpec& xTo(double x, double seconds, Easing e = ease::quadOut);
  TweenSpec& yTo(double y, double seconds, Easing e = ease::quadOut);
  TweenSpec& rotateTo(double degrees, double seconds, Easing e = ease::quadOut);
  TweenSpec& scaleTo(double scale, double seconds, Easing e = ease::quadOut);
  TweenSpec& fadeTo(double alpha, double seconds, Easing e = ease::quadOut);
  TweenSpec& volumeTo(double volume, double seconds, Easing e = ease::quadOut);
  // Shows the nearest whole frame along the way.
  TweenSpec& frameTo(int frame, double seconds, Easing e = ease::linear);
  // Position, rotation and scale as one.
  TweenSpec& transformTo(const Transform& t, double seconds, Easing e = ease::quadOut);
  // A smooth curve from where the object stands through every point in order.
  TweenSpec& curveThrough(std::vector<CurvePoint> points, double seconds, Easing e = ease::quadOut);
  // Straight segments from where the object stands through every point, at an even speed.
  TweenSpec& pathThrough(std::vector<CurvePoint> points, double seconds, Easing e = ease::quadOut);

  TweenSpec& onStart(std::function<void()> fn) { onStart_ = std::move(fn); return *this; }
  TweenSpec& onEnd(std::function<void()> fn) { onEnd_ = std::move(fn); return *this; }
  template <class C>
  TweenSpec& onStart(C* self, void (C::*fn)()) { return onStart([self, fn] { (self->*fn)(); }); }
  template <class C>
  TweenSpec& onEnd(C* self, void (C::*fn)()) { return onEnd([self, fn] { (self->*fn)(); }); }

  Animatable* target() const { return target_; }
  const std::weak_ptr<const void>& life() const { return life_; }
  double duration() const { return duration_; }
  double startDelay() const { return delay_; }
  Easing easing() const { return easing_; }
  const std::vector<std::pair<Prop, double>>& targets() const { return targets_; }
  PathKind pathKind() const { return pathKind_; }
  const std::vector<CurvePoint>& path() const { return path_; }
  const std::function<void()>& startFn() const { return onStart_; }
  const std::function<void()>& endFn() const { return onEnd_; }

 private:
  TweenSpec& path(PathKind kind, std::vector<CurvePoint> points, double seconds, Easing e);

  Animatable* target_;
  std::weak_ptr<const void> life_;
  double duration_ = 0;
  double delay_ = 0;
  Easing easing_ = ease::quadOut;
  std::vector<std::pair<Prop, double>> targets_;
  PathKind pathKind_ = PathKind::None;
  std::vector<CurvePoint> path_;
  std::function<void()> onStart_;
  std::function<void()> onEnd_;
};

inline TweenSpec tween(Animatable& target) { return TweenSpec(target); }

// Tweens and calls placed at times: one after another, in parallel groups, or at explicit times.
class SequenceSpec {
 public:
  struct Lane {
    double at = 0;
    std::optional<TweenSpec> tween;  // empty for a call
    std::function<void()> call;
  };

  // At an explicit time from the sequence's start.
  SequenceSpec& at(double seconds, TweenSpec t);
  // After everything placed so far has ended.
  SequenceSpec& then(TweenSpec t);
  // Several tweens together, after everything placed so far.
  SequenceSpec& together(std::vector<TweenSpec> ts);
  SequenceSpec& call(std::function<void()> fn);
  SequenceSpec& callAt(double seconds, std::function<void()> fn);
  template <class C>
  SequenceSpec& call(C* self, void (C::*fn)()) { return call([self, fn] { (self->*fn)(); }); }
  SequenceSpec& onEnd(std::function<void()> fn) { onEnd_ = std::move(fn); return *this; }
  template <class C>
  SequenceSpec& onEnd(C* self, void (C::*fn)()) { return onEnd([self, fn] { (self->*fn)(); }); }

  // When the last lane ends.
  double duration() const { return end_; }
  const std::vector<Lane>& lanes() const { return lanes_; }
  const std::function<void()>& endFn() const { return onEnd_; }

 private:
  void extend(double end);
  std::vector<Lane> lanes_;
  double end_ = 0;
  std::function<void()> onEnd_;
};

}  // namespace md
