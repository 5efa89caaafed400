/*
 * Runs buildVoices in a temporary directory with a fake speaker that writes plain text instead of
 * sound, then checks both the returned report and the files left on disk. Most tests build once,
 * change a narration, a file or the settings, and build again, so the second run has to judge what
 * the first one left. The fixture keeps the directory, the speaker's counts and the narrations
 * across those runs. The last test brings its own speaker to watch for overlapping calls.
 */
#include "voice_build.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>

#include "temp_dir.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

// Stands in for festival: writes the text as the "recording" and counts what it was asked.
struct FakeSpeaker {
  std::mutex lock;
  std::map<std::string, int> spoken;  // text -> times spoken
  std::string failOn;                 // a text it cannot speak

  Speak speak() {
    return [this](const std::string& text, const fs::path& wav, const fs::path& words) {
      // Throws before either file is opened, so a failed speech leaves nothing behind from this
      // speaker.
      if (text == failOn) throw std::runtime_error("text2wave failed (exit 1): no voice");
      std::ofstream(wav) << text;
      std::ofstream(words) << "0.150 0.400 " << text << "\n";
      // Up to four jobs may call this at once, and the map is shared between them.
      std::lock_guard<std::mutex> hold(lock);
      ++spoken[text];
    };
  }
  int total() {
    int n = 0;
    for (const auto& [text, times] : spoken) n += times;
    return n;
  }
};

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are public because the steps below reach them through a VoiceBuildTest&, which a derived
// test may not do with protected ones.
class VoiceBuildTest : public ::testing::Test {
 public:
  VoiceReport build(const std::string& settings = "voice test\n") {
    VoiceBuild b;
    b.outDir = dir.path() / "voice";
    b.settings = settings;
    b.speak = fake.speak();
    b.jobs = 4;
    return buildVoices(narrations, b);
  }
  fs::path out(const std::string& file) { return dir.path() / "voice" / file; }

  TempDir dir;
  FakeSpeaker fake;
  std::vector<Narration> narrations = {
      {"Nar_A", "Can you lift the bucket?"}, {"Nar_B", "Ring the bell!"}, {"Say1", "One!"}};
};

TEST_F(VoiceBuildTest, SpeaksEachTextOnceAndKeepsWhatItWasMadeFrom) {
  const auto report = build();
  // The report follows the order of the narrations, even with four jobs finishing in any order.
  EXPECT_EQ(report.spoken, (std::vector<std::string>{"Nar_A", "Nar_B", "Say1"}));
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(fake.total(), 3);
  EXPECT_EQ(contents(out("Nar_B.wav")), "Ring the bell!");
  EXPECT_EQ(contents(out("Nar_B.txt")), madeFrom("voice test\n", "Ring the bell!"));
  EXPECT_EQ(contents(out("Nar_B.words")), "0.150 0.400 Ring the bell!\n");
  EXPECT_FALSE(fs::exists(out("Nar_B.wav.partial")));
  EXPECT_FALSE(fs::exists(out("Nar_B.words.partial")));
}

TEST_F(VoiceBuildTest, SpeaksAgainOnlyWhatChanged) {
  build();
  struct Step {
    const char* name;
    void (*change)(VoiceBuildTest&);
    std::vector<std::string> spoken;
  };
  // The steps build on each other: each starts from the up-to-date directory the previous one
  // left, so only its own change may be spoken.
  const Step steps[] = {
      {"nothing changed", [](VoiceBuildTest&) {}, {}},
      {"one text changed",
       [](VoiceBuildTest& t) { t.narrations[1].text = "Ring it again!"; },
       {"Nar_B"}},
      {"a recording deleted", [](VoiceBuildTest& t) { fs::remove(t.out("Say1.wav")); }, {"Say1"}},
      {"its word times deleted",
       [](VoiceBuildTest& t) { fs::remove(t.out("Nar_B.words")); },
       {"Nar_B"}},
      {"its record deleted", [](VoiceBuildTest& t) { fs::remove(t.out("Nar_A.txt")); }, {"Nar_A"}},
      {"a narration added",
       [](VoiceBuildTest& t) {
         t.narrations.push_back({"Say2", "Two!"});
       },
       {"Say2"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(*this);
    const auto report = build();
    EXPECT_EQ(report.spoken, step.spoken);
    // The size is read after the change: the last step expects 3 kept + 1 spoken = 4.
    EXPECT_EQ(report.kept.size() + report.spoken.size(), narrations.size());
  }
  EXPECT_EQ(contents(out("Nar_B.wav")), "Ring it again!");
}

TEST_F(VoiceBuildTest, OtherVoiceSettingsSpeakEverythingAgain) {
  build();
  EXPECT_EQ(build("voice test\nstretch 1.2\n").spoken.size(), 3u);
}

TEST_F(VoiceBuildTest, DropsTheRecordingsOfNarrationsThatAreGone) {
  build();
  // A WAV with no .txt or .words beside it, which the removal must leave alone.
  std::ofstream(out("Handmade.wav")) << "not made by md-voice";
  narrations.pop_back();
  const auto report = build();
  EXPECT_EQ(report.removed, std::vector<std::string>{"Say1"});
  EXPECT_FALSE(fs::exists(out("Say1.wav")));
  EXPECT_FALSE(fs::exists(out("Say1.txt")));
  EXPECT_FALSE(fs::exists(out("Say1.words")));
  EXPECT_TRUE(fs::exists(out("Handmade.wav")));
}

TEST_F(VoiceBuildTest, AFailedSpeechIsNamedAndTriedAgainNextTime) {
  build();
  narrations[0].text = "Can you lift the heavy bucket?";
  fake.failOn = narrations[0].text;
  auto report = build();
  EXPECT_EQ(report.failures,
            std::vector<std::string>{"Nar_A: text2wave failed (exit 1): no voice"});
  // The first build left a record for the old text; it must be gone after the failure.
  EXPECT_FALSE(fs::exists(out("Nar_A.txt")));
  EXPECT_FALSE(fs::exists(out("Nar_A.wav.partial")));

  fake.failOn.clear();
  report = build();
  EXPECT_EQ(report.spoken, std::vector<std::string>{"Nar_A"});
  EXPECT_TRUE(report.failures.empty());
}

TEST_F(VoiceBuildTest, SpeaksSeveralTextsAtOnce) {
  // Each speech waits, for a while at most, until a second one is under way.
  std::mutex lock;
  // Waiting releases the lock, so a second speech can enter, raise busy to 2 and wake the first.
  std::condition_variable changed;
  int busy = 0, most = 0;
  VoiceBuild b;
  b.outDir = dir.path() / "voice";
  b.jobs = 3;
  b.speak = [&](const std::string&, const fs::path& wav, const fs::path& words) {
    std::unique_lock<std::mutex> hold(lock);
    most = std::max(most, ++busy);
    changed.notify_all();
    // Tests most, not busy, so a woken speech still passes after the other has left, and the third
    // passes alone. Without overlap the wait times out and the check on most fails instead of
    // hanging.
    changed.wait_for(hold, std::chrono::seconds(10), [&] { return most > 1; });
    --busy;
    std::ofstream(wav) << "x";
    std::ofstream(words) << "x";
  };
  EXPECT_EQ(buildVoices(narrations, b).spoken.size(), 3u);
  EXPECT_GT(most, 1);
}

}  // namespace
}  // namespace md::tools
