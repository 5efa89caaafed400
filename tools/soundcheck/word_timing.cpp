#include "word_timing.h"

#include <algorithm>
#include <cmath>

#include "levels.h"

namespace md::soundcheck {
namespace {

// Samples of each window: about 5 ms.
std::size_t windowOf(const synth::Sound& sound) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(sound.rate / 200));
}

// The level of each window of the channels mixed to one.
std::vector<double> windowLevels(const synth::Sound& sound) {
  const std::size_t window = windowOf(sound);
  std::vector<double> levels;
  for (std::size_t from = 0; from < sound.frames(); from += window) {
    const std::size_t to = std::min(sound.frames(), from + window);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
      double v = 0;
      for (const auto& c : sound.channels) v += c[i];
      v /= static_cast<double>(std::max<std::size_t>(1, sound.channels.size()));
      sum += v * v;
    }
    levels.push_back(std::sqrt(sum / static_cast<double>(to - from)));
  }
  return levels;
}

}  // namespace

double TimingErrors::worst() const {
  double w = 0;
  for (const auto* list : {&starts, &ends}) {
    for (double e : *list) w = std::max(w, std::abs(e));
  }
  return w;
}

TimingErrors timingErrors(const synth::Sound& sound, const std::vector<TimedWord>& words) {
  TimingErrors errors;
  if (words.empty()) return errors;
  const auto levels = windowLevels(sound);
  const double windowSeconds = static_cast<double>(windowOf(sound)) / sound.rate;
  const double quiet = synth::fromDb(kPauseDb);
  const double length = static_cast<double>(levels.size()) * windowSeconds;
  auto loud = [&](std::size_t i) { return i < levels.size() && levels[i] > quiet; };
  // The pauses between timed words, with the silence before the first and after the last.
  struct Gap {
    double from, to;
    bool before, after;  // a word ends at `from`, starts at `to`
  };
  std::vector<Gap> gaps = {{0, words.front().start, false, true}};
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i].start - words[i - 1].end >= kTimedPauseSeconds) {
      gaps.push_back({words[i - 1].end, words[i].start, true, true});
    }
  }
  gaps.push_back({words.back().end, length, true, false});
  for (const Gap& g : gaps) {
    // From the middle of the pause, out to each side until the sound comes back.
    const auto middle = static_cast<std::size_t>((g.from + g.to) / 2 / windowSeconds);
    if (g.after) {
      std::size_t i = middle;
      while (i < levels.size() && !loud(i)) ++i;
      errors.starts.push_back(static_cast<double>(i) * windowSeconds - g.to);
    }
    if (g.before) {
      std::size_t i = std::min(middle, levels.size());
      while (i > 0 && !loud(i - 1)) --i;
      errors.ends.push_back(static_cast<double>(i) * windowSeconds - g.from);
    }
  }
  return errors;
}

}  // namespace md::soundcheck
