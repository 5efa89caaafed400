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

  // The words file the voice writes beside a narration.
  void words(const fs::path& file, const std::string& lines) { std::ofstream(file) << lines; }

  std::string failure(const std::vector<SoundEntry>& catalogue) {
    try {
      gatherSounds(catalogue, {effects, voice}, texts);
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
  const StoryTexts texts{{{"Nar_Hello", "Hello, Mibbet!"}}};
  const std::string helloWords = "0.150 0.600 hello\n0.600 1.200 mibbet\n";
};

TEST_F(SoundSetTest, FindsEverySoundInItsFolderAndMeasuresIt) {
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 2.25);
  wav(voice / "Nar_Hello.wav", 1.5);
  words(voice / "Nar_Hello.words", helloWords);
  wav(voice / "Nar_Extra.wav", 1);
  std::ofstream(voice / "Nar_Hello.txt") << "not a sound";

  const auto set = gatherSounds(catalogue, {effects, voice}, texts);
  ASSERT_EQ(set.sounds.size(), 3u);
  EXPECT_EQ(set.sounds[0].name, "Chimes");
  EXPECT_EQ(set.sounds[0].file, effects / "Chimes.wav");
  EXPECT_DOUBLE_EQ(set.sounds[1].seconds, 2.25);
  EXPECT_EQ(set.sounds[2].file, voice / "Nar_Hello.wav");
  ASSERT_EQ(set.sounds[2].words.size(), 2u);
  EXPECT_DOUBLE_EQ(set.sounds[2].words[1].start, 0.6);
  EXPECT_DOUBLE_EQ(set.sounds[2].words[1].end, 1.2);
  EXPECT_TRUE(set.sounds[0].words.empty());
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
  words(voice / "Nar_Hello.words", helloWords);
  std::ofstream(voice / "Nar_Hello.txt") << "voice en_GB-cori-high\npace 2.4 words a second\n";
  const auto set = gatherSounds(catalogue, {effects, voice}, texts);
  const auto file = root / "manifest.json";
  writeManifest(file, set.sounds, set.voices);

  const auto json = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(json.at("sounds").at(2).at("file"), "voice/Nar_Hello.wav");
  // Each narration says which voice reads it; an effect has none.
  EXPECT_EQ(json.at("sounds").at(2).at("voice"), "en_GB-cori-high");
  EXPECT_FALSE(json.at("sounds").at(0).contains("voice"));
  const auto loaded = SoundManifest::load(file);
  ASSERT_EQ(loaded.assets().size(), 3u);
  for (const auto& s : set.sounds) {
    const auto* a = loaded.find(s.name);
    ASSERT_NE(a, nullptr) << s.name;
    EXPECT_TRUE(fs::equivalent(a->file, s.file)) << s.name;
    EXPECT_DOUBLE_EQ(a->seconds, s.seconds);
    ASSERT_EQ(a->words.size(), s.words.size()) << s.name;
    for (std::size_t i = 0; i < s.words.size(); ++i) {
      EXPECT_DOUBLE_EQ(a->words[i].start, s.words[i].start);
      EXPECT_DOUBLE_EQ(a->words[i].end, s.words[i].end);
    }
  }
}

// A narration's timed words must be the words of its printed text, said in order within it.
TEST_F(SoundSetTest, ANarrationWhoseWordsDoNotFitItsTextFailsByName) {
  struct Case {
    const char* what;
    std::string lines;  // the words file, or "-" for none
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"spelt out", "0.1 0.2 h\n0.2 0.3 e\n0.3 0.4 l\n",
       "the voice says 3 words, its printed text has 2: \"Hello, Mibbet!\""},
      {"one short", "0.1 0.5 hello\n", "the voice says 1 words, its printed text has 2"},
      {"out of order", "0.6 1.2 hello\n0.15 0.6 mibbet\n", "word 2 is not timed in order"},
      {"ends before it starts", "0.15 0.6 hello\n0.9 0.7 mibbet\n", "word 2 is not timed"},
      {"past the end", "0.15 0.6 hello\n0.6 1.6 mibbet\n", "word 2 is not timed"},
      {"not numbers", "0.15 0.6 hello\nsoon later mibbet\n", "line 2: not \"START END WORD\""},
      {"no words file", "-", "Nar_Hello.words: cannot be read"},
  };
  wav(effects / "Chimes.wav", 0.5);
  wav(effects / "MenuSong.wav", 1);
  wav(voice / "Nar_Hello.wav", 1.5);
  for (const auto& c : cases) {
    fs::remove(voice / "Nar_Hello.words");
    if (c.lines != "-") words(voice / "Nar_Hello.words", c.lines);
    const auto message = failure(catalogue);
    EXPECT_EQ(message.rfind("sound Nar_Hello (narration): ", 0), 0u) << c.what << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
  }
}

}  // namespace
}  // namespace md::tools
