/*
 * Maps a progress t in 0..1 to an eased fraction that starts at 0 and ends at 1. Each function is
 * pure and keeps no state, so calls may come in any order. Out curves are their In curves turned
 * about the centre, 1 - in(1 - t), and InOut curves join two half-size copies at t = 0.5. Back and
 * elastic curves leave 0..1 on the way, and only the elastic ones clamp t.
 */
#include "platform/tween/easing.h"

#include <cmath>

// The classic easing equations, written for progress t in 0..1.
namespace md::ease {
namespace {

// Makes backIn dip to about -0.1 before it rises.
constexpr double kOvershoot = 1.70158;
constexpr double kPeriod = 0.3;

// Elastic ease-in with amplitude 1: the period's quarter gives the phase.
double elastic(double t, double period) {
  // The formula gives about -0.0005 at t = 0 with period 0.3, so the ends are pinned.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const double s = period / 4;
  const double u = t - 1;
  return -(std::pow(2, 10 * u) * std::sin((u - s) * (2 * M_PI) / period));
}

}  // namespace

double linear(double t) { return t; }

double quadIn(double t) { return t * t; }
double quadOut(double t) { return -t * (t - 2); }
double quadInOut(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t;
  // The second half restarts at 0 here, whereas the higher powers below shift by 2 and run from -1
  // to 0.
  t -= 1;
  return -0.5 * (t * (t - 2) - 1);
}

double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) {
  t -= 1;
  return t * t * t + 1;
}
double cubicInOut(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t;
  t -= 2;
  return 0.5 * (t * t * t + 2);
}

double quartIn(double t) { return t * t * t * t; }
double quartOut(double t) {
  t -= 1;
  return -(t * t * t * t - 1);
}
double quartInOut(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t * t;
  t -= 2;
  return -0.5 * (t * t * t * t - 2);
}

double quintIn(double t) { return t * t * t * t * t; }
double quintOut(double t) {
  t -= 1;
  return t * t * t * t * t + 1;
}
double quintInOut(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t * t * t;
  t -= 2;
  return 0.5 * (t * t * t * t * t + 2);
}

double bounceOut(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) {
  if (t < 0.5) return bounceIn(t * 2) * 0.5;
  return bounceOut(t * 2 - 1) * 0.5 + 0.5;
}

double elasticIn(double t) { return elastic(t, kPeriod); }
double elasticOut(double t) { return 1 - elastic(1 - t, kPeriod); }
double elasticInOut(double t) {
  // The in-out form stretches the period over the doubled time, as the classic equations do.
  constexpr double period = kPeriod * 1.5;
  if (t < 0.5) return 0.5 * elastic(t * 2, period);
  return 1 - 0.5 * elastic(2 - t * 2, period);
}

double backIn(double t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
double backOut(double t) {
  t -= 1;
  return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
double backInOut(double t) {
  // Halving the curve would halve its dip; the larger factor keeps it near 0.1.
  const double s = kOvershoot * 1.525;
  t *= 2;
  if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

}  // namespace md::ease
