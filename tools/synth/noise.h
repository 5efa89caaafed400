#pragma once

#include <cstdint>
#include <string_view>

namespace md::synth {

// A small seeded generator of our own, so that every build draws the same numbers.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)

 private:
  std::uint64_t state_;
};

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);
std::uint64_t seedOf(std::string_view text);

enum class NoiseColor { White, Pink, Brown, Dust };

// Noise of a colour; pink and brown are white noise through fixed filters, so that a
// looped layer wraps around without a seam. Dust is sparse random clicks.
class Noise {
 public:
  Noise(NoiseColor color, std::uint64_t seed) : color_(color), rng_(seed) {}
  // densityPerSecond is read by Dust only.
  float next(double densityPerSecond);

 private:
  NoiseColor color_;
  Rng rng_;
  double b_[7] = {};
};

}  // namespace md::synth
