#include "encoded_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "sound_set.h"
#include "wav.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

// A voice-like sound: a buzz at a pitch that wanders, under a swelling and fading envelope, with
// quiet at both ends; `lead` frames of silence moved to its start and cut from its end.
synth::Sound voiceLike(int channels, std::size_t lead = 0) {
  const std::size_t frames = kRate * 13 / 10;
  synth::Sound s;
  s.channels.assign(static_cast<std::size_t>(channels), synth::Samples(frames, 0.0f));
  double phase = 0;
  for (std::size_t i = 0; i + lead < frames; ++i) {
    const double t = double(i) / kRate;
    phase += 2 * M_PI * (140 + 40 * std::sin(2 * M_PI * 1.5 * t)) / kRate;
    const double envelope = t < 0.2 || t > 1.1 ? 0 : std::sin(M_PI * (t - 0.2) / 0.9);
    const double v = envelope * 0.4 * (std::sin(phase) + 0.5 * std::sin(3 * phase));
    for (auto& c : s.channels) c[i + lead] = static_cast<float>(v);
  }
  return s;
}

class EncodedSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("md-encoded-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "voice");
    fs::create_directories(root / "effects");
  }
  void TearDown() override { fs::remove_all(root); }

  void encode() {
    const std::string command = std::string(MD_ENCODE_SOUNDS) + " '" + (root / "mp3").string() +
                                "' '" + (root / "effects").string() + "' '" +
                                (root / "voice").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The encoder itself, with extra settings, for files the build would never write.
  void lame(const std::string& settings, const fs::path& wav, const fs::path& mp3) {
    fs::create_directories(mp3.parent_path());
    const std::string command =
        "lame --quiet " + settings + " '" + wav.string() + "' '" + mp3.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  SoundAsset asset(const std::string& name, const fs::path& wav) {
    return {name, wav, double(synth::readWav(wav).frames()) / kRate, {}};
  }
  std::string failure(std::vector<SoundAsset> sounds) {
    std::vector<long> delays;
    try {
      useEncoded(sounds, root / "mp3", delays);
    } catch (const SoundSetError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  fs::path root;
};

// What the build ships: speech and stereo effects alike decode to their recordings sample for
// sample in length, lined up with them, and the manifest then names the MP3.
TEST_F(EncodedSoundTest, TheEncodedSoundsDecodeToTheirRecordingsLinedUp) {
  synth::writeWav(root / "voice" / "Nar_Hi.wav", voiceLike(1));
  synth::writeWav(root / "effects" / "Rain.wav", voiceLike(2));
  encode();
  std::vector<SoundAsset> sounds = {asset("Nar_Hi", root / "voice" / "Nar_Hi.wav"),
                                    asset("Rain", root / "effects" / "Rain.wav")};
  std::vector<long> delays;
  ASSERT_NO_THROW(useEncoded(sounds, root / "mp3", delays));
  EXPECT_EQ(delays, (std::vector<long>{0, 0}));
  EXPECT_EQ(sounds[0].file, root / "mp3" / "Nar_Hi.mp3");
  const synth::Sound speech = readSound(sounds[0].file);
  EXPECT_EQ(speech.channels.size(), 1u);
  EXPECT_EQ(speech.frames(), voiceLike(1).frames());
  EXPECT_EQ(readSound(sounds[1].file).channels.size(), 2u);
}

// An MP3 without its LAME tag keeps the encoder's delay and padding; one encoded from a
// recording whose sound starts late decodes lined up with that, not with the recording named.
TEST_F(EncodedSoundTest, ASoundThatWouldGapOrSlipFailsByName) {
  const fs::path wav = root / "effects" / "Song.wav";
  synth::writeWav(wav, voiceLike(1));
  const fs::path late = root / "late.wav";
  synth::writeWav(late, voiceLike(1, 1105));
  struct Case {
    const char* what;
    std::string settings;
    fs::path from;
    std::string expected;
  } cases[] = {
      {"no LAME tag", "-t -V 2", wav, "decodes to 58"},
      {"late by the encoder's delay", "-V 2", late, "decodes 1105 samples off its recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lame(c.settings, c.from, root / "mp3" / "Song.mp3");
    const std::string why = failure({asset("Song", wav)});
    EXPECT_NE(why.find("sound Song: "), std::string::npos) << why;
    EXPECT_NE(why.find(c.expected), std::string::npos) << why;
  }
  fs::remove(root / "mp3" / "Song.mp3");
  EXPECT_NE(failure({asset("Song", wav)}).find("Song.mp3: missing"), std::string::npos);
}

// An MP3 whose recording is gone is not left to be shipped.
TEST_F(EncodedSoundTest, TheEncoderDropsWhatNoRecordingMakesAnyMore) {
  synth::writeWav(root / "effects" / "Old.wav", voiceLike(1));
  encode();
  ASSERT_TRUE(fs::exists(root / "mp3" / "Old.mp3"));
  fs::remove(root / "effects" / "Old.wav");
  encode();
  EXPECT_FALSE(fs::exists(root / "mp3" / "Old.mp3"));
}

TEST_F(EncodedSoundTest, AFileThatIsNoMp3IsNamed) {
  constexpr char kSpoilt[] = "RIFF\x24\0\0\0WAVEnot what it says";
  std::ofstream(root / "x.mp3") << std::string(kSpoilt, sizeof kSpoilt - 1);
  try {
    readSound(root / "x.mp3");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("x.mp3"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace md::tools
