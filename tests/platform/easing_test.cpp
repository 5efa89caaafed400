/*
 * Checks the ease functions, which map a fraction of the way to a fraction of the change, against
 * reference equations that take elapsed time, start, change and duration. The kCases table pairs
 * each function with its reference, and two tests walk it: one compares the curves at sample
 * points, the other checks their ends. A last test measures how far two of the curves overshoot.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace md {
namespace {

// The classic equations in their original form: t elapsed, b start, c change, d duration.
namespace penner {
double quadIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
double quadOut(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
double quadInOut(double t, double b, double c, double d) {
  // Halving d makes t run from 0 to 2, so 1 is the midpoint and each half covers c / 2. Both
  // branches give b + c / 2 there, which keeps the curve unbroken.
  if ((t /= d / 2) < 1) return c / 2 * t * t + b;
  --t;
  return -c / 2 * (t * (t - 2) - 1) + b;
}
double cubicIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
double cubicOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
double cubicInOut(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}
double quartIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
double quartOut(double t, double b, double c, double d) {
  t = t / d - 1;
  // An even power loses the sign of the shifted t, which runs from -1 to 0, so the result is
  // negated here; the odd powers of cubicOut and quintOut need no such change.
  return -c * (t * t * t * t - 1) + b;
}
double quartInOut(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}
double quintIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double quintOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double quintInOut(double t, double b, double c, double d) {
  if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}
double bounceOut(double t, double b, double c, double d) {
  // Four parabolas of equal steepness. As 7.5625 is 2.75 squared, the first reaches exactly b + c
  // at t = 1 / 2.75; each later one is shifted to its own low point, at .75, .9375 and .984375 of
  // the change, and meets its neighbour at full height.
  if ((t /= d) < (1 / 2.75)) return c * (7.5625 * t * t) + b;
  if (t < (2 / 2.75)) {
    t -= (1.5 / 2.75);
    return c * (7.5625 * t * t + .75) + b;
  }
  if (t < (2.5 / 2.75)) {
    t -= (2.25 / 2.75);
    return c * (7.5625 * t * t + .9375) + b;
  }
  t -= (2.625 / 2.75);
  return c * (7.5625 * t * t + .984375) + b;
}
double bounceIn(double t, double b, double c, double d) {
  // bounceOut run backwards in time and turned upside down; b is added once, outside, so the inner
  // call starts from 0.
  return c - bounceOut(d - t, 0, c, d) + b;
}
double bounceInOut(double t, double b, double c, double d) {
  if (t < d / 2) return bounceIn(t * 2, 0, c, d) * .5 + b;
  return bounceOut(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
}
double elasticIn(double t, double b, double c, double d) {
  // The ends are returned directly because the decaying sine doesn't vanish there: at t = 0 the
  // formula would leave a remainder of about 0.0005 of c.
  if (t == 0) return b;
  if ((t /= d) == 1) return b + c;
  // The period p is 0.3 of the duration, and s, a quarter of it, shifts the sine so that it stands
  // at -1 when the shifted t is 0, which makes the formula end on b + c.
  const double p = d * .3, s = p / 4;
  t -= 1;
  return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * M_PI) / p)) + b;
}
double elasticOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  if ((t /= d) == 1) return b + c;
  const double p = d * .3, s = p / 4;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * M_PI) / p) + c + b;
}
double elasticInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  // t now runs to 2, so the end test compares with 2, not 1. The two halves meet at t = 1, where
  // both give b + c / 2.
  if ((t /= d / 2) == 2) return b + c;
  const double p = d * (.3 * 1.5), s = p / 4;
  if (t < 1) {
    t -= 1;
    return -.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * M_PI) / p)) + b;
  }
  t -= 1;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * M_PI) / p) * .5 + c + b;
}
constexpr double kS = 1.70158;
double backIn(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * ((kS + 1) * t - kS) + b;
}
double backOut(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * ((kS + 1) * t + kS) + 1) + b;
}
double backInOut(double t, double b, double c, double d) {
  // Each half moves only c / 2, so the larger s is needed to keep the overshoot at about 10 % of
  // the whole change.
  double s = kS * 1.525;
  if ((t /= d / 2) < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}
double linear(double t, double b, double c, double d) { return c * t / d + b; }
}  // namespace penner

struct Case {
  const char* name;
  Easing ours;
  double (*reference)(double, double, double, double);
};

const Case kCases[] = {
    {"linear", ease::linear, penner::linear},
    {"quadIn", ease::quadIn, penner::quadIn},
    {"quadOut", ease::quadOut, penner::quadOut},
    {"quadInOut", ease::quadInOut, penner::quadInOut},
    {"cubicIn", ease::cubicIn, penner::cubicIn},
    {"cubicOut", ease::cubicOut, penner::cubicOut},
    {"cubicInOut", ease::cubicInOut, penner::cubicInOut},
    {"quartIn", ease::quartIn, penner::quartIn},
    {"quartOut", ease::quartOut, penner::quartOut},
    {"quartInOut", ease::quartInOut, penner::quartInOut},
    {"quintIn", ease::quintIn, penner::quintIn},
    {"quintOut", ease::quintOut, penner::quintOut},
    {"quintInOut", ease::quintInOut, penner::quintInOut},
    {"bounceIn", ease::bounceIn, penner::bounceIn},
    {"bounceOut", ease::bounceOut, penner::bounceOut},
    {"bounceInOut", ease::bounceInOut, penner::bounceInOut},
    {"elasticIn", ease::elasticIn, penner::elasticIn},
    {"elasticOut", ease::elasticOut, penner::elasticOut},
    {"elasticInOut", ease::elasticInOut, penner::elasticInOut},
    {"backIn", ease::backIn, penner::backIn},
    {"backOut", ease::backOut, penner::backOut},
    {"backInOut", ease::backInOut, penner::backInOut},
};

TEST(Easing, AgreesWithTheClassicEquationsAtSamplePoints) {
  // A 2 s tween from 10 to 110, sampled over its whole length.
  const double b = 10, c = 100, d = 2;
  for (const Case& k : kCases) {
    for (int i = 0; i <= 40; ++i) {
      const double t = d * i / 40.0;
      const double expected = k.reference(t, b, c, d);
      // The reference works in seconds and units, ours in fractions, so ours is scaled by c and
      // shifted by b. For quadIn at t = 1, ours gives 0.25 and both sides come to 35.
      EXPECT_NEAR(b + c * k.ours(t / d), expected, 1e-9) << k.name << " at t=" << t;
    }
  }
}

TEST(Easing, StartsAtZeroAndEndsAtOne) {
  for (const Case& k : kCases) {
    EXPECT_NEAR(k.ours(0), 0, 1e-12) << k.name;
    EXPECT_NEAR(k.ours(1), 1, 1e-12) << k.name;
  }
}

TEST(Easing, BackAndElasticOvershootAsTheyShould) {
  // Back overshoots by about 10 % with the 1.70158 constant; elastic out's first swing passes 1.
  double backPeak = 0, elasticPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    backPeak = std::max(backPeak, ease::backOut(i / 1000.0));
    elasticPeak = std::max(elasticPeak, ease::elasticOut(i / 1000.0));
  }
  EXPECT_NEAR(backPeak, 1.1, 0.005);
  // Near t = 0.15 the sine peaks while the decay is still 2^-1.5, about 0.35, so the curve passes
  // 1.3.
  EXPECT_GT(elasticPeak, 1.3);
}

}  // namespace
}  // namespace md
