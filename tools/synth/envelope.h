#pragma once

#include <vector>

#include "param.h"

namespace md::synth {

// How loud a block is over its life, 0 to 1.
// Shaped: a linear attack, a hold, an exponential decay towards the sustain level (the decay
// time is the time to fall by 60 dB), and a linear release over the block's last moments.
// Drawn: a line through breakpoints (seconds, level).
class Envelope {
 public:
  struct Shape {
    double attack = 0.002;
    double hold = 0;
    double decay = 0;  // 0: no decay, the level stays at 1
    double sustain = 0;
    double release = 0.01;
  };

  Envelope() : Envelope(Shape{}) {}
  explicit Envelope(Shape shape) : shape_(shape) {}
  explicit Envelope(std::vector<Point> points)
      : line_(Param::line(points, Curve::Linear)), length_(points.back().time), drawn_(true) {}

  double at(double time, double blockLength) const;
  // The natural length of a drawn envelope: its last breakpoint. 0 for a shaped one.
  double drawnLength() const { return drawn_ ? length_ : 0; }

 private:
  Shape shape_;
  Param line_;
  double length_ = 0;
  bool drawn_ = false;
};

}  // namespace md::synth
