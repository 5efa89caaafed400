#include "sound_rules.h"

#include <cstdio>

namespace md::soundcheck {
namespace {

std::string fixed(double v, int places) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

class Faults {
 public:
  explicit Faults(std::string file) : file_(std::move(file)) {}
  // Adds "NAME VALUE UNIT, outside [LOW, HIGH]" when value is outside.
  void within(const char* name, double value, double low, double high, const char* unit,
              int places) {
    if (value >= low && value <= high) return;
    add(std::string(name) + " " + fixed(value, places) + unit + ", outside [" + fixed(low, places) +
        ", " + fixed(high, places) + "]");
  }
  void add(std::string what) { list_.push_back({file_, std::move(what)}); }
  void signal(const Measures& m, bool smoothWave) {
    if (m.clippedSamples) add(std::to_string(m.clippedSamples) + " samples at full scale");
    if (smoothWave && m.flatRuns) add(std::to_string(m.flatRuns) + " flat-topped runs");
    if (smoothWave) {
      for (double t : m.clicks) add("a click at " + fixed(t, 2) + " s");
    }
  }
  std::vector<Fault> take() { return std::move(list_); }

 private:
  std::string file_;
  std::vector<Fault> list_;
};

}  // namespace

std::vector<Fault> checkNarration(const std::string& file, const Measures& m, std::size_t words,
                                  const NarrationRules& r) {
  Faults f(file);
  const double sounding = m.soundingSeconds();
  if (sounding <= 0) {
    f.add("silent");
    return f.take();
  }
  // A word on its own (a count: "Five!") has no reading pace, only its own length.
  if (words > 1) {
    f.within("words a second", double(words) / sounding, r.fewestWordsPerSecond,
             r.mostWordsPerSecond, "", 2);
  }
  f.within("silence before", m.leadSeconds, r.leastRoom, r.mostRoom, " s", 3);
  f.within("silence after", m.tailSeconds, r.leastRoom, r.mostRoom, " s", 3);
  f.within("level of the last 30 ms", m.endDb, -200, r.loudestEndDb, " dBFS", 1);
  f.within("RMS", m.rmsDb, r.rmsDb - r.rmsToleranceDb, r.rmsDb + r.rmsToleranceDb, " dBFS", 1);
  f.signal(m, true);
  return f.take();
}

std::vector<Fault> checkEffect(const std::string& file, const Measures& m, const EffectRules& r) {
  Faults f(file);
  f.within("loudness", m.loudnessDb, r.quietestDb, r.loudestDb, " dBFS", 1);
  f.within("share above 250 Hz", m.midBandShareDb, r.leastMidBandDb, 0, " dB", 1);
  // Synthesised waves may hold still (a square wave does) and start on a step (a knock does):
  // only clipping is a fault there.
  f.signal(m, false);
  return f.take();
}

}  // namespace md::soundcheck
