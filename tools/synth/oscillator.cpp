/*
 * Computes each sample from the current phase, kept in 0 to 1, and only then advances it by
 * frequency over sample rate, so next() must be called once per sample and in order.
 */
#include "oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "samples.h"

namespace md::synth {
namespace {

// Smooths a step at phase 0 over one sample on each side.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wrap(double t) { return t - std::floor(t); }

}  // namespace

float Oscillator::next(double frequency) {
  const double dt = std::clamp(frequency / kSampleRate, 0.0, 0.5);
  const double t = phase_;
  double v = 0;
  switch (wave_) {
    case Wave::Sine:
      v = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Wave::Triangle:
      v = 1.0 - 4.0 * std::fabs(wrap(t + 0.25) - 0.5);
      break;
    case Wave::Saw:
      v = 2.0 * t - 1.0 - blep(t, dt);
      break;
    case Wave::Square:
    case Wave::Pulse: {
      const double w = wave_ == Wave::Square ? 0.5 : width_;
      // blep expects its step at phase 0, so the falling edge at w is shifted there: with w = 0.25
      // and t = 0.25, wrap(1.0) gives 0.
      v = (t < w ? 1.0 : -1.0) + blep(t, dt) - blep(wrap(t + 1.0 - w), dt);
      break;
    }
  }
  phase_ = wrap(phase_ + dt);
  return static_cast<float>(v);
}

double Lfo::next(double rate) {
  const double u = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase_);
  phase_ = wrap(phase_ + rate / kSampleRate);
  return sharpness_ == 1 ? u : std::pow(u, sharpness_);
}

}  // namespace md::synth
