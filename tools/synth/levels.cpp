#include "levels.h"

#include <cmath>
#include <limits>

namespace md::synth {

double peakOf(const Sound& s) {
  double peak = 0;
  for (const Samples& c : s.channels) {
    for (float x : c) peak = std::max(peak, static_cast<double>(std::fabs(x)));
  }
  return peak;
}

double rmsOf(const Sound& s) {
  double sum = 0;
  std::size_t n = 0;
  for (const Samples& c : s.channels) {
    for (float x : c) sum += static_cast<double>(x) * x;
    n += c.size();
  }
  return n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n));
}

double toDb(double amplitude) {
  return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double fromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace md::synth
