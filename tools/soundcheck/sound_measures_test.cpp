#include "sound_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace md::soundcheck {
namespace {

using synth::Samples;
using synth::Sound;

constexpr int kRate = 44100;

Samples tone(double freq, double seconds, double volume) {
  Samples s(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = float(volume * std::sin(2 * M_PI * freq * double(i) / kRate));
  }
  return s;
}

Samples silence(double seconds) { return Samples(std::size_t(seconds * kRate), 0.0f); }

Sound join(std::initializer_list<Samples> parts) {
  Sound s;
  s.channels.emplace_back();
  for (const auto& p : parts) s.channels[0].insert(s.channels[0].end(), p.begin(), p.end());
  // As the file stores it: 16 bits, clamped to full scale.
  for (float& x : s.channels[0]) x = std::clamp(std::round(x * 32768), -32768.0f, 32767.0f) / 32768;
  return s;
}

TEST(SoundMeasures, SilenceAtTheEndsAndLevels) {
  const auto m = measure(join({silence(0.15), tone(440, 1.0, 0.5), silence(0.25)}));
  EXPECT_NEAR(m.seconds, 1.4, 0.001);
  EXPECT_NEAR(m.leadSeconds, 0.15, 0.006);
  EXPECT_NEAR(m.tailSeconds, 0.25, 0.006);
  EXPECT_NEAR(m.soundingSeconds(), 1.0, 0.01);
  EXPECT_NEAR(m.peakDb, 20 * std::log10(0.5), 0.01);
  EXPECT_NEAR(m.loudnessDb, 20 * std::log10(0.5 / std::sqrt(2)), 0.05);
  EXPECT_LT(m.rmsDb, m.loudnessDb);
  EXPECT_LT(m.endDb, -90);
  // Cut off while sounding: the last 30 ms are loud.
  EXPECT_GT(measure(join({tone(440, 1.0, 0.5)})).endDb, -10);
}

TEST(SoundMeasures, FlatTopsAndClippingAreCountedACleanWaveIsNot) {
  EXPECT_EQ(measure(join({tone(180, 1.0, 0.9)})).flatRuns, 0u);
  // A limiter's ceiling: the crests held at 0.7.
  auto held = tone(180, 1.0, 0.9);
  for (float& x : held) x = std::clamp(x, -0.7f, 0.7f);
  const auto limited = measure(join({held}));
  EXPECT_GE(limited.flatRuns, 300u);  // two crests a period, 180 periods
  EXPECT_EQ(limited.clippedSamples, 0u);
  const auto clipped = measure(join({tone(180, 0.5, 2.0)}));
  EXPECT_GT(clipped.clippedSamples, 0u);
  EXPECT_GT(clipped.flatRuns, 0u);
}

TEST(SoundMeasures, FindsAStepInTheVoiceButNotTheVoiceItself) {
  // A voice as festival speaks it: harmonics of 200 Hz, all below 16 kHz.
  Samples voice(kRate, 0.0f);
  for (int h = 1; h * 200 < 8000; ++h) {
    const auto partial = tone(200.0 * h, 1.0, 0.3 / h);
    for (std::size_t i = 0; i < voice.size(); ++i) voice[i] += partial[i];
  }
  // Faded in and out over 10 ms, as the voice is.
  const std::size_t fade = kRate / 100;
  for (std::size_t i = 0; i < fade; ++i) {
    const auto g = float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(fade)));
    voice[i] *= g;
    voice[voice.size() - 1 - i] *= g;
  }
  EXPECT_TRUE(measure(join({silence(0.2), voice, silence(0.2)})).clicks.empty());
  // A step in it, as a cut or a limiter's corner leaves.
  for (std::size_t i = voice.size() / 2; i < voice.size(); ++i) voice[i] += 0.2f;
  const auto m = measure(join({voice}));
  ASSERT_EQ(m.clicks.size(), 1u);
  EXPECT_NEAR(m.clicks[0], 0.5, 0.003);
}

TEST(SoundMeasures, TheShareAbove250HzTellsARumbleFromAVoice) {
  EXPECT_LT(measure(join({tone(60, 1.0, 0.5)})).midBandShareDb, -20);
  EXPECT_GT(measure(join({tone(1000, 1.0, 0.5)})).midBandShareDb, -0.5);
}

}  // namespace
}  // namespace md::soundcheck
