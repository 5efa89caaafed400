#include "crests.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace md::tools {

std::size_t softenCrests(std::vector<float>& x, int rate, double crestDb, double seconds,
                         double spread) {
  if (x.empty() || rate <= 0 || seconds <= 0) return 0;
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  const double rms = std::sqrt(sum / (seconds * rate));
  const double most = rms * std::pow(10.0, crestDb / 20);
  if (most <= 0) return 0;

  // The gain each sample needs on its own; then the least of those within the spread around
  // each sample; then that averaged over the spread. Every average near a crest takes in the
  // crest's own need, so the smooth gain is never more than any sample needs.
  const std::size_t n = x.size();
  std::vector<double> need(n);
  std::size_t loud = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = std::fabs(x[i]);
    need[i] = a > most ? most / a : 1.0;
    loud += a > most;
  }
  if (loud == 0) return 0;
  const auto w = std::max<std::size_t>(1, std::size_t(std::lround(spread * rate)));
  std::vector<double> least(n);
  std::deque<std::size_t> window;  // indices of ascending needs: a sliding minimum
  for (std::size_t i = 0; i < n + w; ++i) {
    if (i < n) {
      while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
      window.push_back(i);
    }
    if (i < w) continue;
    const std::size_t centre = i - w;
    while (window.front() + w < centre) window.pop_front();
    least[centre] = need[window.front()];
  }
  std::vector<double> total(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) total[i + 1] = total[i] + least[i];
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t from = i >= w ? i - w : 0, to = std::min(n, i + w + 1);
    // Beyond the ends the gain counts as 1.
    const double count = double(2 * w + 1);
    const double gain = (total[to] - total[from] + double(2 * w + 1 - (to - from))) / count;
    x[i] = static_cast<float>(x[i] * gain);
  }
  return loud;
}

}  // namespace md::tools
