#include "platform/audio/sound_manifest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "assets/sound_catalogue.h"
#include "assets/story_texts.h"
#include "platform/scene/text_words.h"

namespace md {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(MD_GENERATED_DIR) / "sounds";

// What a WAV header says, read here on its own so that the build's reader is checked too.
struct Header {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0, bits = 0;
  std::uint32_t dataBytes = 0;
  double seconds() const { return double(dataBytes) / (double(rate) * channels * (bits / 8)); }
};

std::optional<Header> readHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  auto u32 = [](const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);  // little-endian, as the machines this builds on
    return v;
  };
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), 12) || std::memcmp(riff.data(), "RIFF", 4) ||
      std::memcmp(riff.data() + 8, "WAVE", 4)) {
    return std::nullopt;
  }
  Header h;
  for (std::array<char, 8> chunk{}; in.read(chunk.data(), 8);) {
    const std::uint32_t size = u32(chunk.data() + 4);
    if (!std::memcmp(chunk.data(), "fmt ", 4)) {
      std::array<char, 16> fmt{};
      if (size < 16 || !in.read(fmt.data(), 16)) return std::nullopt;
      in.seekg(size - 16 + (size & 1), std::ios::cur);
      std::memcpy(&h.channels, fmt.data() + 2, 2);
      h.rate = u32(fmt.data() + 4);
      std::memcpy(&h.bits, fmt.data() + 14, 2);
    } else if (!std::memcmp(chunk.data(), "data", 4)) {
      h.dataBytes = size;
      return h.rate && h.channels && h.bits ? std::optional<Header>(h) : std::nullopt;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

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

TEST_F(BuiltSounds, EachFileIsThereWithTheLengthItsHeaderSays) {
  for (const auto& a : manifest.assets()) {
    SCOPED_TRACE(a.file.string());
    ASSERT_TRUE(fs::is_regular_file(a.file));
    const auto header = readHeader(a.file);
    ASSERT_TRUE(header.has_value());
    EXPECT_NEAR(a.seconds, header->seconds(), 1e-6);
    EXPECT_GT(a.seconds, 0);
  }
}

TEST_F(BuiltSounds, NarrationsAreSpokenAt44kHzMono16Bit) {
  for (const auto& s : soundCatalogue()) {
    if (s.kind != SoundKind::Narration) continue;
    SCOPED_TRACE(s.asset);
    const auto* a = manifest.find(s.asset);
    ASSERT_NE(a, nullptr);
    const auto header = readHeader(a->file);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->rate, 44100u);
    EXPECT_EQ(header->channels, 1u);
    EXPECT_EQ(header->bits, 16u);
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
