#pragma once

#include <vector>

namespace md::synth {

enum class Curve { Linear, Exponential };

struct Point {
  double time;
  double value;
};

// A value that may change over a block's life: a constant, a sweep from one value to another,
// or a line through breakpoints. Times are seconds since the block began.
class Param {
 public:
  Param() = default;
  explicit Param(double value) : points_{{0, value}} {}
  // over <= 0 sweeps across the whole block.
  static Param sweep(double from, double to, double over, Curve curve);
  static Param line(std::vector<Point> points, Curve curve);

  double at(double time, double blockLength) const;
  bool isConstant() const { return points_.size() == 1 && over_ == 0; }
  double first() const { return points_.front().value; }

 private:
  std::vector<Point> points_{{0, 0}};
  double over_ = 0;  // > 0: a sweep; < 0: a sweep across the block
  Curve curve_ = Curve::Linear;
};

}  // namespace md::synth
