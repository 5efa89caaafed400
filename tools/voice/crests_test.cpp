/*
 * Checks softenCrests on synthetic tones: one with no crest to soften, and a quiet one with a loud
 * burst in its middle.
 */
#include "crests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace md::tools {
namespace {

constexpr int kRate = 32000;

std::vector<float> tone(double seconds, double volume) {
  std::vector<float> s(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = float(volume * std::sin(2 * M_PI * 200.0 * double(i) / kRate));
  }
  return s;
}

float peakOf(const std::vector<float>& x, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

TEST(Crests, ASteadyToneIsLeftAsItIs) {
  auto x = tone(1.0, 0.5);
  const auto before = x;
  // A sine's peak is about 3 dB above its RMS, so a 6 dB limit leaves every sample alone.
  EXPECT_EQ(softenCrests(x, kRate, 6, 1.0), 0u);
  EXPECT_EQ(x, before);
}

TEST(Crests, ABurstFarAboveTheRestIsTurnedDownSmoothlyAndOnlyThere) {
  auto x = tone(1.0, 0.02);
  const std::size_t at = kRate / 2;
  // The phase runs from 0 to 3.12, just under pi, so the burst is a single hump that peaks near
  // its twentieth sample.
  for (std::size_t i = at; i < at + 40; ++i) x[i] = 0.9f * std::sin(float(i - at) * 0.08f);
  const auto before = x;
  EXPECT_GT(softenCrests(x, kRate, 15, 1.0), 0u);

  double sum = 0;
  for (float v : before) sum += double(v) * v;
  // Worked out from the untouched copy, as softenCrests does: about 0.15 here, against a burst of
  // 0.9.
  const double most = std::sqrt(sum / kRate) * std::pow(10.0, 15.0 / 20);
  EXPECT_LE(peakOf(x, at, at + 40), most * 1.0001);
  // The burst keeps its shape, scaled: where it rises it still rises.
  for (std::size_t i = at + 1; i < at + 19; ++i) EXPECT_GT(x[i], x[i - 1]) << i;
  // The gain moves over about a millisecond either side; far away nothing changes.
  for (std::size_t i = 0; i < at - kRate / 100; ++i) ASSERT_EQ(x[i], before[i]) << i;
  // The minimum and the average each reach 32 samples, so the dip ends within 64 of the burst,
  // well inside these 320.
  for (std::size_t i = at + kRate / 100; i < x.size(); ++i) ASSERT_EQ(x[i], before[i]) << i;
}

}  // namespace
}  // namespace md::tools
