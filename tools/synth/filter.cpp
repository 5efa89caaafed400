/*
 * Works out filter coefficients from a frequency, q and gain, and runs samples through them one at
 * a time. Tuning leaves the two state values alone, so a filter can be retuned in the middle of a
 * sound and carries on from where it was. The one-pole types use the same section with its
 * second-order terms at zero.
 */
#include "filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "samples.h"

namespace md::synth {

void Filter::tune(double frequency, double q, double gainDb) {
  // Staying below half the sample rate keeps sin(w0), and so alpha, above zero.
  const double f = std::clamp(frequency, 10.0, 0.45 * kSampleRate);
  const double w0 = 2.0 * std::numbers::pi * f / kSampleRate;
  if (type_ == FilterType::Lowpass1 || type_ == FilterType::Highpass1) {
    const double a = 1.0 - std::exp(-w0);
    // y = a x + (1 - a) y'; the high pass is what the low pass takes away.
    if (type_ == FilterType::Lowpass1) {
      b0_ = a, b1_ = 0, b2_ = 0, a1_ = -(1.0 - a), a2_ = 0;
    } else {
      b0_ = 1.0 - a, b1_ = -(1.0 - a), b2_ = 0, a1_ = -(1.0 - a), a2_ = 0;
    }
    return;
  }
  const double cosw = std::cos(w0);
  // The floor on q prevents a division by zero.
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type_) {
    case FilterType::Lowpass:
      b0 = (1 - cosw) / 2, b1 = 1 - cosw, b2 = (1 - cosw) / 2;
      a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
      break;
    case FilterType::Highpass:
      b0 = (1 + cosw) / 2, b1 = -(1 + cosw), b2 = (1 + cosw) / 2;
      a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
      break;
    case FilterType::Bandpass:
      // The gain at the centre is 1 whatever the q.
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
      break;
    case FilterType::Notch:
      b0 = 1, b1 = -2 * cosw, b2 = 1;
      a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
      break;
    case FilterType::Peak: {
      // The square root of the wanted gain, hence 40 and not 20: the centre gain is A * A, so 12
      // dB gives A = 2.0 and a gain of 4.0.
      const double A = std::pow(10.0, gainDb / 40.0);
      b0 = 1 + alpha * A, b1 = -2 * cosw, b2 = 1 - alpha * A;
      a0 = 1 + alpha / A, a1 = -2 * cosw, a2 = 1 - alpha / A;
      break;
    }
    // Already handled by the early return; listed so that the switch names every type.
    case FilterType::Lowpass1:
    case FilterType::Highpass1:
      break;
  }
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Filter::process(float x) {
  // Transposed direct form II.
  const double y = b0_ * x + z1_;
  // Needs the old `z2_`, so it must come before the next line.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

}  // namespace md::synth
