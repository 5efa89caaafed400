#include "word_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace md::soundcheck {
namespace {

constexpr int kRate = 44100;

// Two "words" of tone, 0.3 s each, at 0.2 s and 0.9 s, in 0.2 s of silence at both ends.
synth::Sound twoWords() {
  synth::Sound s;
  s.rate = kRate;
  s.channels.emplace_back();
  auto& c = s.channels[0];
  auto add = [&](double seconds, double volume) {
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
      c.push_back(static_cast<float>(volume * std::sin(2 * std::numbers::pi * 220 * i / kRate)));
    }
  };
  add(0.2, 0);
  add(0.3, 0.3);
  add(0.4, 0);
  add(0.3, 0.3);
  add(0.2, 0);
  return s;
}

TEST(WordTiming, MeasuresEachTimeAgainstWhereTheSoundStartsAndStops) {
  struct Case {
    const char* what;
    std::vector<TimedWord> words;
    std::vector<double> starts, ends;
  };
  const Case cases[] = {
      {"on time", {{0.2, 0.5}, {0.9, 1.2}}, {0, 0}, {0, 0}},
      {"the second word timed 50 ms late", {{0.2, 0.5}, {0.95, 1.2}}, {0, -0.05}, {0, 0}},
      {"the first word's end timed early", {{0.2, 0.45}, {0.9, 1.2}}, {0, 0}, {0.05, 0}},
      // A pause too short to see: only the ends of the recording are measured.
      {"one run of speech", {{0.2, 0.8}, {0.85, 1.2}}, {0}, {0}},
  };
  for (const auto& c : cases) {
    const auto errors = timingErrors(twoWords(), c.words);
    ASSERT_EQ(errors.starts.size(), c.starts.size()) << c.what;
    ASSERT_EQ(errors.ends.size(), c.ends.size()) << c.what;
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_NEAR(errors.starts[i], c.starts[i], 0.006) << c.what << ", start " << i;
    }
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      EXPECT_NEAR(errors.ends[i], c.ends[i], 0.006) << c.what << ", end " << i;
    }
  }
  EXPECT_NEAR(timingErrors(twoWords(), {{0.2, 0.5}, {0.95, 1.2}}).worst(), 0.05, 0.006);
}

}  // namespace
}  // namespace md::soundcheck
