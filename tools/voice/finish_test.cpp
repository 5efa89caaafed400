#include <gtest/gtest.h>

#include <cmath>

#include "festival_speaker.h"
#include "sound_measures.h"
#include "temp_dir.h"
#include "wav.h"
#include "wav_file.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 32000;

// Speech as festival lays it out, without festival: a tone for the phones between silences.
SpeechLayout toneSpeech(double lead, double speech, double after, float volume) {
  SpeechLayout l;
  l.rate = kRate;
  const auto frames = [](double s) { return std::size_t(std::lround(s * kRate)); };
  l.samples.assign(frames(lead), 0.0f);
  for (std::size_t i = 0; i < frames(speech); ++i) {
    l.samples.push_back(volume * float(std::sin(2 * M_PI * 220.0 * double(i) / kRate)));
  }
  l.samples.resize(l.samples.size() + frames(after), 0.0f);
  l.speechStart = lead;
  l.speechEnd = lead + speech;
  return l;
}

class FinishTest : public ::testing::Test {
 protected:
  soundcheck::Measures finish(const SpeechLayout& layout) {
    const auto out = work.path() / "finished.wav";
    finishSpeech(layout, out, settings, work.path());
    const auto info = readWavInfo(out);
    EXPECT_EQ(info.rate, 44100u);
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.bitsPerSample, 16u);
    return soundcheck::measure(synth::readWav(out));
  }

  TempDir work;
  VoiceSettings settings;
};

TEST_F(FinishTest, KeepsRoomAtBothEndsAndFadesOnlyAfterTheSpeech) {
  // A phone that rings on through the whole tail: the fade must come after the speech's end.
  auto layout = toneSpeech(0.03, 1.0 + settings.tail, 0, 0.03f);
  layout.speechEnd = 1.03;
  const auto out = work.path() / "finished.wav";
  finishSpeech(layout, out, settings, work.path());
  const auto sound = synth::readWav(out);
  const auto m = soundcheck::measure(sound);
  EXPECT_NEAR(m.leadSeconds, settings.room + 0.03, 0.01);
  EXPECT_NEAR(m.tailSeconds, settings.room, 0.02);
  EXPECT_NEAR(m.seconds, 2 * settings.room + 0.03 + 1.0 + settings.tail, 0.01);
  EXPECT_LT(m.endDb, -80);
  // The last 20 ms of the speech are as loud as the rest of it; the end of the tail is not.
  const auto& x = sound.channels.front();
  auto rmsAt = [&](double from, double to) {
    double sum = 0;
    const auto a = std::size_t(from * sound.rate), b = std::size_t(to * sound.rate);
    for (std::size_t i = a; i < b; ++i) sum += double(x[i]) * x[i];
    return 20 * std::log10(std::sqrt(sum / double(b - a)));
  };
  const double speechEnd = settings.room + layout.speechEnd;
  const double body = rmsAt(settings.room + 0.2, settings.room + 0.8);
  EXPECT_NEAR(rmsAt(speechEnd - 0.02, speechEnd), body, 0.2);
  EXPECT_LT(rmsAt(speechEnd + settings.tail - 0.01, speechEnd + settings.tail), body - 12);
}

TEST_F(FinishTest, BringsTheLevelUpWithoutLimitingOrClipping) {
  struct Case {
    const char* name;
    float volume;
  };
  for (const Case& c : {Case{"quiet", 0.01f}, Case{"loud", 0.9f}}) {
    SCOPED_TRACE(c.name);
    const auto m = finish(toneSpeech(0.03, 1.0, settings.tail, c.volume));
    EXPECT_NEAR(m.rmsDb, settings.levelDb, 0.3);
    EXPECT_LT(m.peakDb, settings.peakCeilingDb);
    EXPECT_EQ(m.flatRuns, 0u);
  }
}

TEST_F(FinishTest, APeakFarAboveTheRestLowersTheGainInsteadOfBeingFlattened) {
  auto layout = toneSpeech(0.03, 1.0, settings.tail, 0.02f);
  // A short loud burst in the middle of quiet speech.
  for (std::size_t i = 0; i < 200; ++i) {
    layout.samples[kRate / 2 + i] = 0.9f * float(std::sin(2 * M_PI * 220.0 * double(i) / kRate));
  }
  const auto m = finish(layout);
  EXPECT_NEAR(m.peakDb, settings.peakCeilingDb, 0.3);
  EXPECT_LT(m.rmsDb, settings.levelDb);
  EXPECT_EQ(m.flatRuns, 0u);
}

TEST_F(FinishTest, NoSpeechIsAFailedRecording) {
  SpeechLayout empty;
  empty.rate = kRate;
  empty.samples.assign(kRate, 0.0f);
  try {
    finish(empty);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "the recording holds no speech");
  }
}

TEST(Pace, TheNextStretchLengthensOnlyThePhones) {
  VoiceSettings s;
  SpeechLayout l;
  l.speechStart = 0.2;
  l.speechEnd = 4.2;  // 4 s for 12 words: 3 words a second
  l.pauseSeconds = 1.0;
  EXPECT_NEAR(paceOf(l, 12), 3.0, 1e-9);
  // 12 words at 2.4 a second take 5 s: the pauses keep their 1 s, the phones go from 3 s to 4.
  EXPECT_NEAR(nextStretch(l, 12, 1.0, s), 4.0 / 3.0, 1e-9);
  EXPECT_EQ(nextStretch(l, 40, 1.0, s), s.mostStretch);
  EXPECT_EQ(nextStretch(l, 8, 1.0, s), s.leastStretch);
}

}  // namespace
}  // namespace md::tools
