#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace md {

// Uniform numbers in [0, 1). Values queued by a test or the simulator come out first.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
  void seed(std::uint64_t s) { engine_.seed(s); }
  void queue(double value) { queued_.push_back(value); }
  double next() {
    if (!queued_.empty()) {
      const double v = queued_.front();
      queued_.pop_front();
      return v;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
  }

 private:
  std::mt19937_64 engine_;
  std::deque<double> queued_;
};

}  // namespace md
