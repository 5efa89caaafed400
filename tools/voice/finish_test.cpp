#include <gtest/gtest.h>

#include "festival_speaker.h"
#include "process.h"
#include "temp_dir.h"
#include "wav_file.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

// The finishing steps on sounds made with sox: no festival needed.
class FinishTest : public ::testing::Test {
 protected:
  fs::path make(const std::string& name, std::vector<std::string> synth) {
    const auto file = work.path() / name;
    std::vector<std::string> argv = {"sox", "-n", "-r", "32000",      "-c",
                                     "1",   "-b", "16", file.string()};
    argv.insert(argv.end(), synth.begin(), synth.end());
    runChecked(argv);
    return file;
  }
  fs::path finish(const fs::path& raw) {
    const auto out = work.path() / "finished.wav";
    finishSpeech(raw, out, settings, work.path());
    return out;
  }

  TempDir work;
  VoiceSettings settings;
};

TEST_F(FinishTest, TrimsTheSilenceAndBringsTheLevelUp) {
  // Half a second of silence, a quiet second of tone, half a second of silence.
  const auto raw =
      make("quiet.wav", {"synth", "1", "sine", "440", "vol", "0.03", "pad", "0.5", "0.5"});
  const auto out = finish(raw);
  const auto info = readWavInfo(out);
  EXPECT_EQ(info.rate, 44100u);
  EXPECT_EQ(info.channels, 1u);
  EXPECT_EQ(info.bitsPerSample, 16u);
  EXPECT_NEAR(info.seconds(), 1.0, 0.02);
  const auto levels = measure(out);
  EXPECT_NEAR(levels.rmsDb, settings.levelDb, 0.2);
  EXPECT_LT(levels.peakDb, settings.peakCeilingDb);
}

TEST_F(FinishTest, LoudPeaksAreLimitedNotClipped) {
  // A quiet tone that needs so much gain that a short burst in it would go past full scale.
  struct Case {
    const char* name;
    const char* burstSeconds;
  };
  const Case cases[] = {{"a click", "0.002"}, {"a burst that holds most of the sound", "0.02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto quiet = make("a.wav", {"synth", "0.5", "sine", "440", "vol", "0.02"});
    const auto burst = make("b.wav", {"synth", c.burstSeconds, "sine", "440", "vol", "0.9"});
    const auto raw = work.path() / "burst.wav";
    runChecked({"sox", quiet.string(), burst.string(), quiet.string(), raw.string()});
    const auto levels = measure(finish(raw));
    EXPECT_LE(levels.peakDb, settings.peakCeilingDb + 0.05);
    EXPECT_NEAR(levels.rmsDb, settings.levelDb, 0.3);
  }
}

TEST_F(FinishTest, SilenceIsAFailedRecording) {
  const auto raw = make("silent.wav", {"trim", "0", "1"});
  try {
    finish(raw);
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "the recording is silent after trimming");
  }
}

}  // namespace
}  // namespace md::tools
