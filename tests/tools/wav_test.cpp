#include "wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace md::synth {
namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}

std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

Sound soundOf(int channels, std::size_t frames) {
  Sound s;
  for (int c = 0; c < channels; ++c) {
    Samples x(frames);
    for (std::size_t i = 0; i < frames; ++i) x[i] = static_cast<float>((i % 7) / 7.0 - 0.4 * c);
    s.channels.push_back(x);
  }
  return s;
}

TEST(Wav, HeaderGivesFormatRateAndSizes) {
  struct Case {
    int channels;
    std::size_t frames;
  };
  for (const Case& c : {Case{1, 0}, Case{1, 3}, Case{2, 5}, Case{1, 44100}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.frames) + " frames");
    const std::vector<std::uint8_t> b = encodeWav(soundOf(c.channels, c.frames));
    const std::uint32_t data = static_cast<std::uint32_t>(c.frames * c.channels * 2);
    ASSERT_EQ(b.size(), 44 + data);
    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(le32(b, 4), 36 + data);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1u);  // PCM
    EXPECT_EQ(le16(b, 22), static_cast<std::uint32_t>(c.channels));
    EXPECT_EQ(le32(b, 24), 44100u);
    EXPECT_EQ(le32(b, 28), 44100u * 2 * c.channels);
    EXPECT_EQ(le16(b, 32), 2u * c.channels);
    EXPECT_EQ(le16(b, 34), 16u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(le32(b, 40), data);
  }
}

TEST(Wav, ReaderRecoversTheSamples) {
  for (int channels : {1, 2}) {
    const Sound in = soundOf(channels, 1000);
    const Sound out = decodeWav(encodeWav(in));
    EXPECT_EQ(out.rate, 44100);
    ASSERT_EQ(out.channels.size(), in.channels.size());
    for (std::size_t c = 0; c < in.channels.size(); ++c) {
      ASSERT_EQ(out.channels[c].size(), in.channels[c].size());
      for (std::size_t i = 0; i < in.frames(); ++i) {
        ASSERT_NEAR(out.channels[c][i], in.channels[c][i], 1.0 / 32767)
            << "channel " << c << " frame " << i;
      }
    }
  }
}

TEST(Wav, SamplesBeyondFullScaleAreClampedNotWrapped) {
  Sound s;
  s.channels = {{1.5f, -2.0f, 1.0f, -1.0f}};
  const std::vector<std::uint8_t> b = encodeWav(s);
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 44)), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 46)), -32767);
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 48)), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 50)), -32767);
}

TEST(Wav, ReaderSkipsChunksItDoesNotKnow) {
  std::vector<std::uint8_t> b = encodeWav(soundOf(1, 10));
  // A "LIST" chunk of odd size (padded) between the format and the data.
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  b.insert(b.begin() + 36, list.begin(), list.end());
  const Sound s = decodeWav(b);
  EXPECT_EQ(s.frames(), 10u);
}

TEST(Wav, DamagedFilesAreRefused) {
  const std::vector<std::uint8_t> good = encodeWav(soundOf(1, 10));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  auto notRiff = good;
  notRiff[0] = 'X';
  cases.push_back({"not RIFF", notRiff});
  auto cut = good;
  cut.resize(50);
  cases.push_back({"data cut short", cut});
  auto eightBit = good;
  eightBit[34] = 8;
  cases.push_back({"8-bit", eightBit});
  auto noData = good;
  noData.resize(36);
  cases.push_back({"no data chunk", noData});
  for (const Case& c : cases) {
    EXPECT_THROW(decodeWav(c.bytes), WavError) << c.what;
  }
}

}  // namespace
}  // namespace md::synth
