#include "sound_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace md::tools {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed after it.
class SoundSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("md-manifest-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    effects = root / "effects";
    voice = root / "voice";
    fs::remove_all(root);
    fs::create_directories(effects);
    fs::create_directories(voice);
  }
  void TearDown() override { fs::remove_all(root); }

  // Writes a 16-bit mono WAV of 8 kHz lasting `seconds`.
  void wav(const fs::path& file, double seconds) {
    const auto data = std::uint32_t(seconds * 8000 * 2);
    auto le = [](std::uint32_t v, int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s += char(v >> (8 * i) & 0xFF);
      return s;
    };
    std::ofstream out(file, std::ios::binary);
    out << "RIFF" << le(36 + data, 4) << "WAVEfmt " << le(16, 4) << le(1, 2) << le(1, 2)
        << le(8000, 4) << le(16000, 4) << le(2, 2) << le(16, 2) << "data" << le(data, 4)
        << std::string(data, '\0');
  }

  std::string failure(const std::vector<SoundEntry>& catalogue) {
    try {
      gatherSounds(catalogue, {effects, voice});
    } catch (const SoundSetError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  fs::path root, effects, voice;
  const std::vector<SoundEntry> catalogue = {{"MyChime", "Chimes", SoundKind::Effect},
                                             {"MySong", "MenuSong", SoundKind::Music},
                                             {"NarrationHello", "Nar_Hello", SoundKind::Narration}};
};

TEST_F(SoundSetTest, FindsEverySoundInItsFolderAndMeasuresIt) {
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 2.25);
  wav(voice / "Nar_Hello.wav", 1.5);
  wav(voice / "Nar_Extra.wav", 1);
  std::ofstream(voice / "Nar_Hello.txt") << "not a sound";

  const auto set = gatherSounds(catalogue, {effects, voice});
  ASSERT_EQ(set.sounds.size(), 3u);
  EXPECT_EQ(set.sounds[0].name, "Chimes");
  EXPECT_EQ(set.sounds[0].file, effects / "Chimes.wav");
  EXPECT_DOUBLE_EQ(set.sounds[1].seconds, 2.25);
  EXPECT_EQ(set.sounds[2].file, voice / "Nar_Hello.wav");
  EXPECT_EQ(set.uncatalogued, std::vector<std::string>{(voice / "Nar_Extra.wav").string()});
}

TEST_F(SoundSetTest, NamesEachAssetItCannotUse) {
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 1);
  wav(voice / "MenuSong.wav", 1);
  std::ofstream(voice / "Nar_Hello.wav") << "RIFF";

  const auto message = failure(catalogue);
  EXPECT_EQ(message.find("Chimes"), std::string::npos) << message;
  EXPECT_NE(
      message.find("sound MenuSong (music): found twice, " + (effects / "MenuSong.wav").string()),
      std::string::npos)
      << message;
  EXPECT_NE(message.find("sound Nar_Hello (narration): " + (voice / "Nar_Hello.wav").string() +
                         ": too short"),
            std::string::npos)
      << message;
}

TEST_F(SoundSetTest, AMissingAssetFailsByName) {
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 1);
  EXPECT_EQ(failure(catalogue), "sound Nar_Hello (narration): missing, no Nar_Hello.wav in " +
                                    effects.string() + ", " + voice.string());
}

TEST_F(SoundSetTest, AMissingFolderIsNamed) {
  fs::remove_all(voice);
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 1);
  const auto message = failure(catalogue);
  EXPECT_EQ(message.rfind("folder " + voice.string() + ": not found\n", 0), 0u) << message;
  EXPECT_NE(message.find("sound Nar_Hello (narration): missing"), std::string::npos) << message;
}

TEST_F(SoundSetTest, WritesAManifestTheProgramsLoad) {
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 2.25);
  wav(voice / "Nar_Hello.wav", 1.5);
  const auto set = gatherSounds(catalogue, {effects, voice});
  const auto file = root / "manifest.json";
  writeManifest(file, set.sounds);

  const auto json = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(json.at("sounds").at(2).at("file"), "voice/Nar_Hello.wav");
  const auto loaded = SoundManifest::load(file);
  ASSERT_EQ(loaded.assets().size(), 3u);
  for (const auto& s : set.sounds) {
    const auto* a = loaded.find(s.name);
    ASSERT_NE(a, nullptr) << s.name;
    EXPECT_TRUE(fs::equivalent(a->file, s.file)) << s.name;
    EXPECT_DOUBLE_EQ(a->seconds, s.seconds);
  }
}

}  // namespace
}  // namespace md::tools
