#include "speech_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace md::tools {
namespace {

constexpr int kRate = 1000;  // one sample a millisecond keeps the arithmetic plain

// An utterance of `segments`, each phone a run of 0.5 and each pause silence.
Utterance utterance(std::vector<Segment> segments) {
  Utterance u;
  u.rate = kRate;
  u.segments = std::move(segments);
  double start = 0;
  for (const Segment& s : u.segments) {
    const auto frames = std::size_t(std::lround((s.end - start) * kRate));
    u.samples.insert(u.samples.end(), frames, s.name == "pau" ? 0.0f : 0.5f);
    start = s.end;
  }
  return u;
}

double soundingFrom(const SpeechLayout& l) {
  for (std::size_t i = 0; i < l.samples.size(); ++i) {
    if (l.samples[i] != 0) return double(i) / kRate;
  }
  return -1;
}

TEST(SpeechLayout, SetsTheSentencesApartAndGrowsShortPausesInsideThem) {
  Pauses p;
  p.phrase = 0.3;
  p.sentence = 0.6;
  p.before = 0.03;
  p.after = 0.1;
  // "a, b." then "c.": a 0.1 s pause inside the first sentence, long pauses round both.
  auto first =
      utterance({{"pau", 0.5}, {"a", 0.7}, {"pau", 0.8, ","}, {"b", 1.0}, {"pau", 1.5, "."}});
  first.words = {{"ay", 0.5, 0.7}, {"bee", 0.8, 1.0}};
  auto second = utterance({{"pau", 0.4}, {"c", 0.6}, {"pau", 1.0}});
  second.words = {{"see", 0.4, 0.6}};
  const auto l = layOut({first, second}, p);

  EXPECT_NEAR(l.speechStart, 0.03, 1e-9);
  EXPECT_NEAR(soundingFrom(l), 0.03, 1e-9);
  // a 0.2, the pause grown to 0.3, b 0.2, the sentence pause 0.6, c 0.2.
  EXPECT_NEAR(l.speechEnd - l.speechStart, 0.2 + 0.3 + 0.2 + 0.6 + 0.2, 1e-9);
  EXPECT_NEAR(l.pauseSeconds, 0.3 + 0.6, 1e-9);
  EXPECT_NEAR(double(l.samples.size()) / kRate, l.speechEnd + p.after, 1e-9);
  // Every phone kept whole: 0.6 s of sound.
  std::size_t sounding = 0;
  for (float x : l.samples) sounding += x != 0;
  EXPECT_EQ(sounding, 600u);
  // The segments move with what was inserted before them.
  ASSERT_EQ(l.segments.size(), 4u);
  EXPECT_EQ(l.segments[1].name, "pau");
  EXPECT_NEAR(l.segments[1].end, 0.03 + 0.2 + 0.3, 1e-9);
  EXPECT_NEAR(l.segments[3].end, l.speechEnd, 1e-9);
  // So do the words: each still spans its own phone.
  ASSERT_EQ(l.words.size(), 3u);
  const double starts[] = {0.03, 0.03 + 0.2 + 0.3, 0.03 + 0.2 + 0.3 + 0.2 + 0.6};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(l.words[i].name);
    EXPECT_NEAR(l.words[i].start, starts[i], 1e-9);
    EXPECT_NEAR(l.words[i].end, starts[i] + 0.2, 1e-9);
    EXPECT_EQ(l.samples[std::size_t(std::lround(l.words[i].start * kRate))], 0.5f);
    EXPECT_EQ(l.samples[std::size_t(std::lround(l.words[i].end * kRate)) - 1], 0.5f);
  }
}

TEST(SpeechLayout, KeepsALongPauseAndOneWithoutPunctuationAsTheyAre) {
  struct Case {
    const char* name;
    Segment pause;
  };
  for (const Case& c : {Case{"long, at a comma", {"pau", 0.7, ","}},
                        Case{"short, where the text has none", {"pau", 0.3}}}) {
    SCOPED_TRACE(c.name);
    const auto u = utterance({{"a", 0.2}, c.pause, {"b", c.pause.end + 0.2}});
    const auto l = layOut({u}, Pauses{});
    EXPECT_NEAR(l.speechStart, 0, 1e-9);
    EXPECT_NEAR(l.speechEnd, c.pause.end + 0.2, 1e-9);
    EXPECT_NEAR(l.pauseSeconds, c.pause.end - 0.2, 1e-9);
  }
}

TEST(SpeechLayout, RefusesWhatFestivalCannotHaveMeant) {
  struct Case {
    const char* name;
    std::vector<Utterance> utterances;
  };
  auto wrongRate = utterance({{"a", 0.2}});
  wrongRate.rate = 2 * kRate;
  auto tooLong = utterance({{"a", 0.2}});
  tooLong.segments.push_back({"pau", 5.0});
  const Case cases[] = {
      {"nothing", {}},
      {"only pauses", {utterance({{"pau", 0.5}})}},
      {"rates that differ", {utterance({{"a", 0.2}}), wrongRate}},
      {"segments past the samples", {tooLong}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(layOut(c.utterances, Pauses{}), std::runtime_error);
  }
}

TEST(SpeechLayout, ReadsFestivalsSegments) {
  const auto s = parseSegments("pau 0.280000 0\nhh 0.375000 0\npau 0.5 ,\nax 0.6\n\n");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[1].name, "hh");
  EXPECT_DOUBLE_EQ(s[1].end, 0.375);
  EXPECT_EQ(s[0].punctuation, "");
  EXPECT_EQ(s[2].punctuation, ",");
  EXPECT_THROW(parseSegments("pau\n"), std::runtime_error);
  const auto w = parseWords("Dorran 0.175 0.575\n");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].name, "Dorran");
  EXPECT_DOUBLE_EQ(w[0].end, 0.575);
  EXPECT_THROW(parseWords("cat 0.5 0.2\n"), std::runtime_error);
}

}  // namespace
}  // namespace md::tools
