/*
 * Gives a block's level at one moment, from the drawn line if there is one, otherwise from the
 * shape's stages.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

namespace md::synth {

double Envelope::at(double time, double blockLength) const {
  if (drawn_) return line_.at(time, blockLength);
  const Shape& s = shape_;
  double level = 1.0;
  if (time < s.attack) {
    level = time / s.attack;
  } else if (s.decay > 0 && time > s.attack + s.hold) {
    const double fall = std::pow(10.0, -3.0 * (time - s.attack - s.hold) / s.decay);
    level = s.sustain + (1.0 - s.sustain) * fall;
  }
  const double left = blockLength - time;
  // Multiplied in, so a release that overlaps the attack or decay still reaches 0 at the block's
  // end.
  if (s.release > 0 && left < s.release) level *= std::max(0.0, left / s.release);
  return level;
}

}  // namespace md::synth
