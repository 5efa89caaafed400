/*
 * Works out a value at a moment in a block; over_ tells at() whether the stored points are a sweep
 * or breakpoints.
 */
#include "param.h"

#include <algorithm>
#include <cmath>

namespace md::synth {
namespace {

double blend(double a, double b, double f, Curve curve) {
  // Halfway from 100 to 400 is 200 here, not 250; an end at or below 0 falls back to linear.
  if (curve == Curve::Exponential && a > 0 && b > 0) return a * std::pow(b / a, f);
  return a + (b - a) * f;
}

}  // namespace

Param Param::sweep(double from, double to, double over, Curve curve) {
  Param p;
  p.points_ = {{0, from}, {1, to}};
  // Zero would send at() down the breakpoint path, so -1 marks a sweep across the block.
  p.over_ = over > 0 ? over : -1;
  p.curve_ = curve;
  return p;
}

Param Param::line(std::vector<Point> points, Curve curve) {
  Param p;
  p.points_ = std::move(points);
  p.curve_ = curve;
  return p;
}

double Param::at(double time, double blockLength) const {
  if (over_ != 0) {
    const double over = over_ > 0 ? over_ : blockLength;
    const double f = over > 0 ? std::clamp(time / over, 0.0, 1.0) : 1.0;
    return blend(points_[0].value, points_[1].value, f, curve_);
  }
  if (time <= points_.front().time) return points_.front().value;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    if (time < b.time) {
      const double span = b.time - a.time;
      return blend(a.value, b.value, span > 0 ? (time - a.time) / span : 1.0, curve_);
    }
  }
  return points_.back().value;
}

}  // namespace md::synth
