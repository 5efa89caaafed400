// The real recipes against the story's catalogue of sounds and what each sound must be.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "analysis.h"
#include "assets/sound_catalogue.h"
#include "levels.h"
#include "recipe_parser.h"
#include "render.h"
#include "wav.h"

namespace md {

// Cases of the catalogue print as their asset's name.
void PrintTo(const SoundEntry& e, std::ostream* os) { *os << e.asset; }

namespace synth {
namespace {

using test::pitchOf;
using test::rmsBetween;
using test::typicalStepAtEnds;

constexpr double kNarrationRmsDb = -16;  // the narrations are spoken at about this level

const RecipeBook& book() {
  static const RecipeBook b = loadRecipes(MD_SOUND_RECIPES);
  return b;
}

// Renders an asset as the player will hear it: through the 16-bit file.
Sound heard(const std::string& asset) {
  const Recipe* r = book().find(asset);
  if (!r) throw std::runtime_error("no recipe for " + asset);
  return decodeWav(encodeWav(renderRecipe(*r)));
}

double seconds(const Sound& s) { return static_cast<double>(s.frames()) / s.rate; }

std::vector<SoundEntry> synthesised() {
  std::vector<SoundEntry> out;
  for (const SoundEntry& e : soundCatalogue()) {
    if (e.kind != SoundKind::Narration) out.push_back(e);
  }
  return out;
}

std::string nameOf(const testing::TestParamInfo<SoundEntry>& info) { return info.param.asset; }

class EverySound : public testing::TestWithParam<SoundEntry> {};

TEST_P(EverySound, HasARecipe) { EXPECT_NE(book().find(GetParam().asset), nullptr); }

TEST_P(EverySound, IsLevelledAndNeverClips) {
  const SoundEntry& e = GetParam();
  const Sound s = heard(e.asset);
  EXPECT_EQ(s.rate, 44100);
  const double peak = toDb(peakOf(s));
  EXPECT_LE(peak, -0.5) << "peak " << peak << " dBFS";
  if (e.asset == "AudioBlank") {
    EXPECT_EQ(peakOf(s), 0);
  } else if (e.kind == SoundKind::Effect) {
    // Never louder than the narration, whose loudest 400 ms reach about -12 dBFS, and within
    // 6 dB of it, so that an effect is heard over the voice it meets.
    const double loudness = toDb(loudnessOf(s));
    EXPECT_LE(loudness, -13) << "loudness " << loudness << " dBFS";
    EXPECT_GE(loudness, -18) << "loudness " << loudness << " dBFS";
    EXPECT_LE(peak, -1 + 0.01);
  } else {
    // Music sits well under the narration so that the voice is always clear above it.
    const double rms = toDb(rmsOf(s));
    EXPECT_LE(rms, kNarrationRmsDb - 8) << "rms " << rms << " dBFS";
    EXPECT_GE(rms, -30) << "rms " << rms << " dBFS";
  }
}

TEST_P(EverySound, HasASensibleLength) {
  const SoundEntry& e = GetParam();
  const double length = seconds(heard(e.asset));
  if (e.kind == SoundKind::Music) {
    EXPECT_GE(length, e.asset == "Raining" ? 10 : 30);
  } else {
    EXPECT_GE(length, 0.1);
    EXPECT_LE(length, 3.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySound, testing::ValuesIn(synthesised()), nameOf);

TEST(SoundSet, HoldsNoRecipeTheStoryDoesNotPlay) {
  std::map<std::string, SoundKind> kinds;
  for (const SoundEntry& e : soundCatalogue()) kinds[e.asset] = e.kind;
  for (const Recipe& r : book().recipes) {
    const auto it = kinds.find(r.name);
    EXPECT_TRUE(it != kinds.end() && it->second != SoundKind::Narration)
        << "recipe '" << r.name << "' is not an effect or music of the catalogue";
  }
}

TEST(SoundSet, LengthsTheStoryWaitsFor) {
  // The chime's end opens the page and the spinner sounds while the arrow turns for 3 s.
  struct Case {
    const char* asset;
    double least, most;
  };
  for (const Case& c : {Case{"Chimes", 1.2, 2.0}, Case{"Spinner", 2.5, 3.5},
                        Case{"SpinnerArrow", 1.5, 2.6}, Case{"AudioBlank", 0.1, 0.1}}) {
    const double length = seconds(heard(c.asset));
    EXPECT_GE(length, c.least - 0.001) << c.asset;
    EXPECT_LE(length, c.most + 0.001) << c.asset;
  }
}

TEST(SoundSet, CattailsPlayARisingMajorScale) {
  const double c5 = 523.251;
  const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};  // semitones of a major scale
  for (int n = 1; n <= 8; ++n) {
    const std::string asset = "CatScale" + std::to_string(n);
    const double expected = c5 * std::exp2(steps[n - 1] / 12.0);
    const double measured = pitchOf(heard(asset).channels[0], 0.05, 0.35);
    EXPECT_NEAR(measured, expected, expected * 0.01) << asset;
  }
}

class Loop : public testing::TestWithParam<const char*> {};

TEST_P(Loop, RunsFromItsEndIntoItsStartWithoutASeam) {
  const Sound s = heard(GetParam());
  const double length = seconds(s);
  const double whole = rmsOf(s);
  for (std::size_t c = 0; c < s.channels.size(); ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    const Samples& x = s.channels[c];
    // The jump back is no bigger than an ordinary step from one sample to the next.
    EXPECT_LE(std::fabs(x.front() - x.back()), 3 * typicalStepAtEnds(x, 0.01));
    // Neither end fades in or out: both sound about as loud as the whole.
    for (double from : {0.0, length - 1.0}) {
      const double ends = rmsBetween(x, from, from + 1.0);
      EXPECT_NEAR(toDb(ends), toDb(whole), 6) << "the second from " << from << " s";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Music, Loop, testing::Values("MenuSong", "MapLoop", "Raining"));

}  // namespace
}  // namespace synth
}  // namespace md
