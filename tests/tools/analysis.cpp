/*
 * Measures sample buffers so that tests can judge sound by numbers: pitch by autocorrelation,
 * onsets, loudness and the size of the steps at both ends. Times are given in seconds and turned
 * into sample indexes by toFrames; the functions only read the samples and share no state.
 */
#include "analysis.h"

#include <algorithm>
#include <cmath>

namespace md::synth::test {

double pitchOf(const Samples& s, double from, double to) {
  const std::size_t a = toFrames(from);
  const std::size_t b = std::min(s.size(), toFrames(to));
  // Lags are periods in samples, so this limits the search to pitches from 40 to 4000 Hz.
  const std::size_t shortest = kSampleRate / 4000, longest = kSampleRate / 40;
  // Needs more than two of the longest periods, so the n samples compared still span a whole one
  // at 40 Hz.
  if (b <= a + 2 * longest) return 0;
  const std::size_t n = b - a - longest;
  std::vector<double> r(longest + 2, 0.0);
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double sum = 0, e0 = 0, e1 = 0;
    for (std::size_t i = a; i < a + n; ++i) {
      sum += static_cast<double>(s[i]) * s[i + lag];
      e0 += static_cast<double>(s[i]) * s[i];
      e1 += static_cast<double>(s[i + lag]) * s[i + lag];
    }
    r[lag] = e0 > 0 && e1 > 0 ? sum / std::sqrt(e0 * e1) : 0;
  }
  double best = 0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) best = std::max(best, r[lag]);
  // The first peak nearly as high as the best is the period; later ones are its multiples.
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      const double y0 = r[lag - 1], y1 = r[lag], y2 = r[lag + 1];
      const double bend = y0 - 2 * y1 + y2;
      // Top of the parabola through three neighbours, for a period between whole lags: 0.8, 1.0,
      // 0.9 gives 0.5 * -0.1 / -0.3, about 0.17 of a sample later.
      const double shift = bend != 0 ? 0.5 * (y0 - y2) / bend : 0;
      return kSampleRate / (static_cast<double>(lag) + shift);
    }
  }
  return 0;
}

std::vector<double> onsetsOf(const Samples& s, float threshold, double gap) {
  std::vector<double> onsets;
  const std::size_t quiet = toFrames(gap);
  // Starts as if quiet had gone before, so a sound at the very first sample counts as an onset.
  std::size_t below = quiet;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) >= threshold) {
      if (below >= quiet) onsets.push_back(static_cast<double>(i) / kSampleRate);
      // Dips shorter than the gap, such as a wave crossing zero, therefore start no new onset.
      below = 0;
    } else {
      ++below;
    }
  }
  return onsets;
}

double rmsBetween(const Samples& s, double from, double to) {
  const std::size_t a = std::min(s.size(), toFrames(from));
  const std::size_t b = std::min(s.size(), toFrames(to));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

double typicalStepAtEnds(const Samples& s, double window) {
  // At most half the samples, so the head and tail stretches never overlap.
  const std::size_t n = std::min(s.size() / 2, toFrames(window));
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const double head = static_cast<double>(s[i]) - s[i - 1];
    const double tail = static_cast<double>(s[s.size() - i]) - s[s.size() - i - 1];
    sum += head * head + tail * tail;
    count += 2;
  }
  return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

}  // namespace md::synth::test
