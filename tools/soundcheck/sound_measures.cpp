#include "sound_measures.h"

#include <algorithm>
#include <cmath>

#include "levels.h"

namespace md::soundcheck {
namespace {

using synth::Samples;
using synth::toDb;

Samples mixdown(const synth::Sound& sound) {
  Samples mono(sound.frames(), 0.0f);
  if (sound.channels.empty()) return mono;
  const float share = 1.0f / static_cast<float>(sound.channels.size());
  for (const Samples& c : sound.channels) {
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] += c[i] * share;
  }
  return mono;
}

double rms(const Samples& x, std::size_t from, std::size_t to) {
  to = std::min(to, x.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(to - from));
}

// The first and one past the last sample of the 5 ms windows louder than silence.
std::pair<std::size_t, std::size_t> soundingSpan(const Samples& x, int rate) {
  const std::size_t window = std::max<std::size_t>(1, std::size_t(rate) / 200);
  const double quiet = synth::fromDb(kSilenceDb);
  std::size_t first = x.size(), last = 0;
  for (std::size_t from = 0; from < x.size(); from += window) {
    if (rms(x, from, from + window) <= quiet) continue;
    first = std::min(first, from);
    last = std::min(x.size(), from + window);
  }
  if (first >= last) return {0, 0};
  return {first, last};
}

double loudestWindow(const Samples& x, int rate) {
  const std::size_t window = std::size_t(rate) * 4 / 10;
  if (x.size() <= window) return rms(x, 0, x.size());
  // Running sums over a window moved 10 ms at a time.
  const std::size_t hop = std::size_t(rate) / 100;
  double loudest = 0;
  for (std::size_t from = 0; from + window <= x.size(); from += hop) {
    loudest = std::max(loudest, rms(x, from, from + window));
  }
  return loudest;
}

std::size_t countFlatRuns(const Samples& x, double peak) {
  // Four equal samples in a row near the loudest: a limiter or a clip holds the crests still at
  // its ceiling, a smooth wave does not. Equal is within one step of 16 bits, as stored.
  constexpr double kStep = 1.0 / 32768;
  constexpr std::size_t kRun = 4;
  const double loud = 0.9 * peak;
  std::size_t runs = 0, length = 1;
  for (std::size_t i = 1; i < x.size(); ++i) {
    const bool same = std::fabs(x[i]) >= loud && std::fabs(x[i] - x[i - 1]) < 0.5 * kStep;
    length = same ? length + 1 : 1;
    if (length == kRun) ++runs;
  }
  return runs;
}

// A second-order section of a Butterworth high-pass at `hz`, by the bilinear transform.
struct HighPass {
  HighPass(double hz, int rate) {
    const double w = std::tan(M_PI * hz / rate), q = M_SQRT1_2;
    const double n = 1 / (1 + w / q + w * w);
    b0 = n, b1 = -2 * n, b2 = n, a1 = 2 * (w * w - 1) * n, a2 = (1 - w / q + w * w) * n;
  }
  double operator()(double v) {
    const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = v, y2 = y1, y1 = y;
    return y;
  }
  double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// The voice is spoken at 32 kHz, so nothing it says lies above 16 kHz: sound up there is a step
// that a later stage put in (a cut, a limiter's corner), heard as a click.
std::vector<double> findClicks(const Samples& x, int rate) {
  std::vector<double> clicks;
  if (rate < 2 * int(kClickBandHz) + 2000) return clicks;
  HighPass sections[] = {
      {kClickBandHz, rate}, {kClickBandHz, rate}, {kClickBandHz, rate}, {kClickBandHz, rate}};
  const std::size_t window = std::max<std::size_t>(1, std::size_t(rate) / 500);  // 2 ms
  const double loud = synth::fromDb(kClickDb);
  double sum = 0, lastClick = -1;
  for (std::size_t i = 0; i < x.size(); ++i) {
    double y = x[i];
    for (auto& section : sections) y = section(y);
    sum += y * y;
    if ((i + 1) % window != 0) continue;
    const double t = double(i + 1 - window) / rate;
    if (std::sqrt(sum / double(window)) > loud) {
      if (t - lastClick > 0.01) clicks.push_back(t);
      lastClick = t;
    }
    sum = 0;
  }
  return clicks;
}

// Energy above 250 Hz against the whole: a second-order high-pass, by the bilinear transform.
double midBandShare(const Samples& x, int rate) {
  const double w = std::tan(M_PI * 250.0 / rate), q = M_SQRT1_2;
  const double n = 1 / (1 + w / q + w * w);
  const double b0 = n, b1 = -2 * n, b2 = n, a1 = 2 * (w * w - 1) * n, a2 = (1 - w / q + w * w) * n;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0, high = 0, all = 0;
  for (float v : x) {
    const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = v, y2 = y1, y1 = y;
    high += y * y;
    all += double(v) * v;
  }
  return all > 0 ? 10 * std::log10(std::max(high, 1e-30) / all) : 0;
}

}  // namespace

Measures measure(const synth::Sound& sound) {
  const Samples x = mixdown(sound);
  const int rate = sound.rate;
  Measures m;
  m.seconds = double(x.size()) / rate;
  double peak = 0;
  for (float v : x) {
    peak = std::max(peak, double(std::fabs(v)));
    if (std::fabs(v) >= 32767.0f / 32768) ++m.clippedSamples;
  }
  m.peakDb = toDb(peak);
  m.rmsDb = toDb(rms(x, 0, x.size()));
  m.loudnessDb = toDb(loudestWindow(x, rate));
  const std::size_t last30 = std::size_t(rate) * 3 / 100;
  m.endDb = toDb(rms(x, x.size() > last30 ? x.size() - last30 : 0, x.size()));
  const auto [first, last] = soundingSpan(x, rate);
  m.leadSeconds = double(first) / rate;
  m.tailSeconds = double(x.size() - last) / rate;
  m.flatRuns = countFlatRuns(x, peak);
  m.clicks = findClicks(x, rate);
  m.midBandShareDb = midBandShare(x, rate);
  return m;
}

}  // namespace md::soundcheck
