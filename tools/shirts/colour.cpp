/*
 * Reads and writes #rrggbb colours, derives the outline colour of a shape and measures how
 * different two colours look. outlineOf() goes through HSL, where a colour can be darkened while
 * its hue stays put, and comes back through fromHsl(). perceivedDistance() goes through L*a*b*,
 * where a plain straight-line distance roughly follows the eye.
 */
#include "colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace md::shirts {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Hsl {
  double h, s, l;
};

// Hue, saturation and lightness come out in 0..1. Greys return early, because their spread d would
// be 0 and is divided by below.
Hsl toHsl(const Rgb& c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double l = (hi + lo) / 2;
  if (hi == lo) return {0, 0, l};
  const double d = hi - lo;
  const double s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
  double h = 0;
  if (hi == r) {
    // Adding 6 keeps reds that lean to blue from going negative: #ff0080 gives about -0.5, which
    // becomes 5.5 and, divided by 6, a hue near 0.92.
    h = (g - b) / d + (g < b ? 6 : 0);
  } else if (hi == g) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  return {h / 6, s, l};
}

double hueChannel(double p, double q, double t) {
  // The callers shift the hue by a third either way, so t can leave 0..1 by that much and one turn
  // brings it back.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

Rgb fromHsl(const Hsl& c) {
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  if (c.s == 0) return {byte(c.l), byte(c.l), byte(c.l)};
  const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const double p = 2 * c.l - q;
  return {byte(hueChannel(p, q, c.h + 1.0 / 3)), byte(hueChannel(p, q, c.h)),
          byte(hueChannel(p, q, c.h - 1.0 / 3))};
}

std::array<double, 3> toLab(const Rgb& c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  // sRGB to XYZ, relative to the D65 white.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The straight piece near black replaces the cube root where that grows too steep.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

std::optional<Rgb> parseRgb(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = hexDigit(text[static_cast<size_t>(i) + 1]);
    if (v[i] < 0) return std::nullopt;
  }
  return Rgb{v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
}

std::string toHex(const Rgb& c) {
  // Seven characters and the terminator fit exactly, as long as the channels stay within 0..255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

Rgb outlineOf(const Rgb& c) {
  // The larger darkening wins: lightness 0.8 becomes 0.56 by the factor, 0.3 becomes 0.16 by the
  // fixed step. The floor of 0.05 catches 0.1, which would fall below zero.
  Hsl h = toHsl(c);
  // A step in proportion to the lightness, but never so small that a dark cloth loses its edge.
  h.l = std::max(0.05, std::min(h.l * 0.7, h.l - 0.14));
  h.s = std::min(1.0, h.s * 1.1);
  return fromHsl(h);
}

double perceivedDistance(const Rgb& a, const Rgb& b) {
  const auto la = toLab(a), lb = toLab(b);
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

}  // namespace md::shirts
