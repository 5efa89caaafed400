#include "sound_rules.h"

#include <gtest/gtest.h>

namespace md::soundcheck {
namespace {

// A narration of 10 words that keeps every bound.
Measures goodNarration() {
  Measures m;
  m.seconds = 4.5;
  m.leadSeconds = 0.2;
  m.tailSeconds = 0.25;  // 4.05 s of speech: 2.47 words a second
  m.peakDb = -1;
  m.rmsDb = -16;
  m.loudnessDb = -12;
  m.endDb = -96;
  return m;
}

std::vector<std::string> whats(const std::vector<Fault>& faults) {
  std::vector<std::string> out;
  for (const auto& f : faults) {
    EXPECT_EQ(f.file, "Nar_Test");
    out.push_back(f.what);
  }
  return out;
}

TEST(SoundRules, NamesEveryFigureOutsideItsBounds) {
  EXPECT_TRUE(checkNarration("Nar_Test", goodNarration(), 10).empty());
  struct Case {
    const char* name;
    void (*change)(Measures&);
    std::size_t words;
    std::string fault;
  };
  const Case cases[] = {
      {"too fast", [](Measures&) {}, 14, "words a second 3.46, outside [2.20, 2.60]"},
      {"too slow", [](Measures&) {}, 7, "words a second 1.73, outside [2.20, 2.60]"},
      {"no room before", [](Measures& m) { m.leadSeconds = 0; }, 10,
       "silence before 0.000 s, outside [0.100, 0.400]"},
      {"cut off at the end", [](Measures& m) { m.endDb = -20; }, 10,
       "level of the last 30 ms -20.0 dBFS, outside [-200.0, -60.0]"},
      {"quiet", [](Measures& m) { m.rmsDb = -21; }, 10, "RMS -21.0 dBFS, outside [-18.0, -14.0]"},
      {"limited", [](Measures& m) { m.flatRuns = 5; }, 10, "5 flat-topped runs"},
      {"clipped", [](Measures& m) { m.clippedSamples = 3; }, 10, "3 samples at full scale"},
      {"a click", [](Measures& m) { m.clicks = {3.3}; }, 10, "a click at 3.30 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Measures m = goodNarration();
    c.change(m);
    EXPECT_EQ(whats(checkNarration("Nar_Test", m, c.words)), std::vector<std::string>{c.fault});
  }
}

TEST(SoundRules, ALoneWordHasNoPaceToKeep) {
  Measures m = goodNarration();
  m.seconds = 1.0;  // 0.55 s of "Five!"
  EXPECT_TRUE(checkNarration("Say5", m, 1).empty());
}

TEST(SoundRules, EffectsSitUnderTheVoiceAndReachSmallSpeakers) {
  Measures m;
  m.loudnessDb = -15;
  m.midBandShareDb = -3;
  m.flatRuns = 40;  // a square wave's: not a fault in a synthesised sound
  EXPECT_TRUE(checkEffect("Pop", m).empty());
  m.loudnessDb = -19;  // lost under the voice
  m.midBandShareDb = -15;
  m.clippedSamples = 2;
  const auto faults = checkEffect("Pop", m);
  ASSERT_EQ(faults.size(), 3u);
  EXPECT_EQ(faults[0].what, "loudness -19.0 dBFS, outside [-18.0, -13.0]");
  EXPECT_EQ(faults[1].what, "share above 250 Hz -15.0 dB, outside [-10.0, 0.0]");
  EXPECT_EQ(faults[2].what, "2 samples at full scale");
}

}  // namespace
}  // namespace md::soundcheck
