#include "platform/audio/sound_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "assets/sound_catalogue.h"
#include "assets/story_texts.h"
#include "platform/audio/mp3_file.h"
#include "platform/scene/text_words.h"

namespace md {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(MD_GENERATED_DIR) / "sounds";

// The sounds the build wrote. While another part of the sounds is still missing from the
// source tree, the build says why in not-built.txt and writes no manifest.
class BuiltSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream notBuilt(kSounds / "not-built.txt");
    if (notBuilt) {
      std::string why;
      std::getline(notBuilt, why);
      GTEST_SKIP() << why;
    }
    ASSERT_NO_THROW(manifest = SoundManifest::load(kSounds / "manifest.json"));
  }

  SoundManifest manifest;
};

TEST_F(BuiltSounds, NamesEverySoundOfTheCatalogueOnce) {
  std::map<std::string, int> named;
  for (const auto& a : manifest.assets()) ++named[a.name];
  for (const auto& s : soundCatalogue()) {
    EXPECT_EQ(named[s.asset], 1) << s.asset;
    named.erase(s.asset);
  }
  for (const auto& [name, times] : named) ADD_FAILURE() << name << " is not in the catalogue";
}

// The sounds ship as MP3, decoded by the mixer's own decoder to the length the manifest gives
// (the encoder's delay and padding taken off): a loop with a gap, or words slipping, would show.
TEST_F(BuiltSounds, EachFileIsAnMp3ThatDecodesToTheLengthTheManifestGives) {
  for (const auto& a : manifest.assets()) {
    SCOPED_TRACE(a.file.string());
    ASSERT_TRUE(fs::is_regular_file(a.file));
    EXPECT_EQ(a.file.extension(), ".mp3");
    DecodedSound sound;
    ASSERT_NO_THROW(sound = decodeMp3(a.file));
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_NEAR(a.seconds, double(sound.frames()) / sound.rate, 0.5 / sound.rate);
    EXPECT_GT(a.seconds, 0);
  }
}

TEST_F(BuiltSounds, NarrationsAreMono) {
  for (const auto& s : soundCatalogue()) {
    if (s.kind != SoundKind::Narration) continue;
    SCOPED_TRACE(s.asset);
    const auto* a = manifest.find(s.asset);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(decodeMp3(a->file).channels, 1);
    // Even the shortest word is longer than a tenth of a second, the longest page under 30 s.
    EXPECT_GT(a->seconds, 0.1);
    EXPECT_LT(a->seconds, 30);
  }
}

// The read-along follows these times: one per printed word, in order, within the recording.
TEST_F(BuiltSounds, EveryNarrationTimesEachWordOfItsText) {
  const auto texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
  for (const auto& s : soundCatalogue()) {
    const auto* a = manifest.find(s.asset);
    ASSERT_NE(a, nullptr) << s.asset;
    if (s.kind != SoundKind::Narration) {
      EXPECT_TRUE(a->words.empty()) << s.asset;
      continue;
    }
    SCOPED_TRACE(s.asset);
    const auto text = texts.find(s.asset);
    ASSERT_TRUE(text);
    ASSERT_EQ(a->words.size(), printedWords(*text).size()) << *text;
    double before = 0;
    for (const auto& w : a->words) {
      EXPECT_GE(w.start, before);
      EXPECT_LT(w.start, w.end);
      EXPECT_LE(w.end, a->seconds);
      before = w.end;
    }
  }
}

}  // namespace
}  // namespace md
