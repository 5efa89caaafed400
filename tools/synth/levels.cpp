/*
 * Measures a sound's peak, overall and loudest-window levels as linear amplitudes, and converts
 * between amplitude and decibels. The samples of all channels are pooled into one figure. A sound
 * without samples measures 0, which becomes minus infinity in decibels.
 */
#include "levels.h"

#include <cmath>
#include <limits>
#include <vector>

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

double loudnessOf(const Sound& s) {
  const std::size_t frames = s.frames();
  // At 44100 Hz this is 17640 frames.
  const std::size_t window = std::min<std::size_t>(frames, std::size_t(s.rate) * 4 / 10);
  if (window == 0 || s.channels.empty()) return 0;
  // Running sums of the squares over all channels, the window moved 10 ms at a time.
  std::vector<double> total(frames + 1, 0);
  for (std::size_t i = 0; i < frames; ++i) {
    double sq = 0;
    for (const Samples& c : s.channels) sq += static_cast<double>(c[i]) * c[i];
    // `total[i]` covers the frames before `i`, so the energy of a window is a single subtraction.
    total[i + 1] = total[i] + sq;
  }
  const std::size_t hop = std::max<std::size_t>(1, std::size_t(s.rate) / 100);
  double loudest = 0;
  for (std::size_t from = 0; from + window <= frames; from += hop) {
    loudest = std::max(loudest, total[from + window] - total[from]);
  }
  // The hops can stop short of the end. With 18000 frames at 44100 Hz only the window at 0 fits,
  // and this adds the one starting at 360.
  loudest = std::max(loudest, total[frames] - total[frames - window]);
  return std::sqrt(loudest / static_cast<double>(window * s.channels.size()));
}

double toDb(double amplitude) {
  return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double fromDb(double db) { return std::pow(10.0, db / 20.0); }

}  // namespace md::synth
