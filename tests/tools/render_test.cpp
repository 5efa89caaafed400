#include "render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis.h"
#include "levels.h"
#include "recipe_parser.h"

namespace md::synth {
namespace {

using test::onsetsOf;
using test::pitchOf;
using test::rmsBetween;
using test::typicalStepAtEnds;

// Renders the one recipe of a file holding it alone.
Sound renderOne(const std::string& recipe) {
  const RecipeBook book = parseRecipes(R"({"sounds": [)" + recipe + "]}");
  return renderRecipe(book.recipes.at(0));
}

Sound renderLayers(const std::string& layers, const std::string& extra = "") {
  return renderOne(R"({"name": "Test", )" + extra + R"("layers": [)" + layers + "]}");
}

std::string renderError(const std::string& recipe) {
  try {
    renderOne(recipe);
  } catch (const RecipeError& e) {
    return e.what();
  }
  return "";
}

TEST(Render, EveryWaveSoundsAtItsFrequency) {
  for (const char* wave : {"sine", "triangle", "square", "saw", "pulse"}) {
    for (double freq : {110.0, 523.25, 1760.0}) {
      const Sound s = renderLayers(std::string(R"({"type": "tone", "wave": ")") + wave +
                                   R"(", "freq": )" + std::to_string(freq) + R"(, "length": 0.5})");
      EXPECT_NEAR(pitchOf(s.channels[0], 0.05, 0.45), freq, freq * 0.005) << wave << " " << freq;
    }
  }
}

TEST(Render, NotesPlayTheMelodyAtItsPitchesAndBeats) {
  // At 120 beats a minute a beat is half a second.
  const Sound s = renderLayers(R"({"type": "notes", "tempo": 120, "melody": "A4:1 r:1 | E5:2",
      "voice": {"type": "modes", "freq": "A4", "length": 0.4, "modes": [[1, 1, 0.3]]}})");
  const Samples& x = s.channels[0];
  const std::vector<double> onsets = onsetsOf(x, 0.05f, 0.2);
  ASSERT_EQ(onsets.size(), 2u);
  EXPECT_NEAR(onsets[0], 0.0, 0.005);
  EXPECT_NEAR(onsets[1], 1.0, 0.005);
  EXPECT_NEAR(pitchOf(x, 0.02, 0.3), 440, 2);
  EXPECT_NEAR(pitchOf(x, 1.02, 1.3), 659.26, 3);
}

TEST(Render, RepeatsFallWhereTheirTimingPutsThem) {
  const std::string click =
      R"({"type": "noise", "length": 0.005, "env": {"attack": 0.0001, "decay": 0.005}})";
  struct Case {
    const char* what;
    std::string timing;
    std::vector<double> expected;  // empty: check only the trend of the gaps
    int trend;                     // +1 gaps grow (slowing down), -1 shrink, 0 even
  };
  const std::vector<Case> cases = {
      {"given times", R"("times": [0, 0.3, 0.45])", {0, 0.3, 0.45}, 0},
      {"an interval", R"("count": 3, "interval": 0.25)", {0, 0.25, 0.5}, 0},
      {"an even span", R"("count": 4, "span": 1)", {0, 0.25, 0.5, 0.75}, 0},
      {"a span slowing down", R"("count": 8, "span": 2, "ease": "out", "power": 2)", {}, +1},
      {"a span speeding up", R"("count": 8, "span": 2, "ease": "in", "power": 2)", {}, -1},
  };
  for (const Case& c : cases) {
    const Sound s =
        renderLayers(R"({"type": "repeat", )" + c.timing + R"(, "layer": )" + click + "}");
    const std::vector<double> on = onsetsOf(s.channels[0], 0.02f, 0.03);
    if (!c.expected.empty()) {
      ASSERT_EQ(on.size(), c.expected.size()) << c.what;
      for (std::size_t i = 0; i < on.size(); ++i)
        EXPECT_NEAR(on[i], c.expected[i], 0.002) << c.what;
      continue;
    }
    ASSERT_EQ(on.size(), 8u) << c.what;
    for (std::size_t i = 2; i < on.size(); ++i) {
      const double before = on[i - 1] - on[i - 2], after = on[i] - on[i - 1];
      EXPECT_GT(c.trend * (after - before), 0) << c.what << " at repeat " << i;
    }
  }
}

TEST(Render, RepeatsStepInPitch) {
  const Sound s = renderLayers(R"({"type": "repeat", "times": [0, 0.5], "pitchStep": 12,
      "layer": {"type": "tone", "freq": 300, "length": 0.4}})");
  EXPECT_NEAR(pitchOf(s.channels[0], 0.05, 0.35), 300, 2);
  EXPECT_NEAR(pitchOf(s.channels[0], 0.55, 0.85), 600, 3);
}

TEST(Render, ModesDieAwayByTheirDecayTimes) {
  // A decay of 1 s means 60 dB down after a second.
  const Sound s =
      renderLayers(R"({"type": "modes", "freq": 1000, "length": 1.5, "modes": [[1, 1, 1]]})",
                   R"("length": 1.5, "level": {"peak": -6},)");
  const double early = rmsBetween(s.channels[0], 0.0, 0.05);
  const double late = rmsBetween(s.channels[0], 1.0, 1.05);
  EXPECT_NEAR(toDb(early) - toDb(late), 60, 1.5);
}

TEST(Render, IsTheSameEveryTimeAndDiffersPerRecipe) {
  const std::string layer = R"({"type": "noise", "color": "pink", "length": 0.2})";
  const Sound a = renderOne(R"({"name": "A", "layers": [)" + layer + "]}");
  const Sound again = renderOne(R"({"name": "A", "layers": [)" + layer + "]}");
  const Sound b = renderOne(R"({"name": "B", "layers": [)" + layer + "]}");
  EXPECT_EQ(a.channels, again.channels);
  EXPECT_NE(a.channels, b.channels);
}

TEST(Render, StereoWidensNoiseButKeepsTonesCentred) {
  const Sound noise = renderLayers(R"({"type": "noise", "length": 0.2})", R"("channels": 2,)");
  ASSERT_EQ(noise.channels.size(), 2u);
  EXPECT_NE(noise.channels[0], noise.channels[1]);
  const Sound tone =
      renderLayers(R"({"type": "tone", "freq": 440, "length": 0.2})", R"("channels": 2,)");
  EXPECT_EQ(tone.channels[0], tone.channels[1]);
}

TEST(Render, LevelsAreMetByPeakOrRms) {
  const std::string layer = R"({"type": "tone", "freq": 440, "length": 0.5})";
  const Sound peak = renderLayers(layer, R"("level": {"peak": -3},)");
  EXPECT_NEAR(toDb(peakOf(peak)), -3, 0.01);
  const Sound rms = renderLayers(layer, R"("level": {"rms": -20},)");
  EXPECT_NEAR(toDb(rmsOf(rms)), -20, 0.05);
}

TEST(Render, LoudnessIsTheLoudest400MillisecondsAsFarAsThePeaksAllow) {
  // A second of quiet tone with 0.4 s of a tone ten times louder in it: the loud part counts.
  const Sound loud = renderLayers(R"({"type": "tone", "freq": 440, "length": 1, "gain": 0.1},
      {"type": "tone", "freq": 440, "length": 0.4, "start": 0.3, "gain": 1})");
  EXPECT_NEAR(toDb(loudnessOf(loud)), -15, 0.1) << "the default level";
  EXPECT_LT(toDb(rmsOf(loud)), -16);
  // A lone click cannot reach that loudness: it stops at the ceiling, unclipped.
  const Sound click = renderLayers(R"({"type": "noise", "length": 0.002})", R"("length": 1,)");
  EXPECT_NEAR(toDb(peakOf(click)), -1, 0.01);
  EXPECT_LT(toDb(loudnessOf(click)), -15);
  const Sound set = renderLayers(R"({"type": "tone", "freq": 440, "length": 0.5})",
                                 R"("level": {"loudness": -24},)");
  EXPECT_NEAR(toDb(loudnessOf(set)), -24, 0.05);
}

TEST(Render, LevelsThatWouldClipOrSilenceAreErrorsNamingTheRecipe) {
  // A lone click has far higher peaks than its RMS: at -6 dBFS RMS it would clip.
  const std::string clip = renderError(R"({"name": "Clicky", "length": 1, "level": {"rms": -6},
      "layers": [{"type": "noise", "length": 0.002}]})");
  EXPECT_NE(clip.find("recipe 'Clicky'"), std::string::npos) << clip;
  EXPECT_NE(clip.find("peaks would reach"), std::string::npos) << clip;
  const std::string mute = renderError(R"({"name": "Mute", "layers":
      [{"type": "tone", "freq": 440, "length": 0.5, "gain": 0}]})");
  EXPECT_NE(mute.find("recipe 'Mute'"), std::string::npos) << mute;
  EXPECT_NE(mute.find("silence"), std::string::npos) << mute;
}

TEST(Render, OneShotsEndWhereTheyDieAwayOrAtTheirLength) {
  const std::string ring = R"({"type": "modes", "freq": 800, "modes": [[1, 1, 0.5]]})";
  const Sound natural = renderLayers(ring);
  EXPECT_NEAR(static_cast<double>(natural.frames()) / kSampleRate, 0.5, 0.05);
  const Sound cut = renderLayers(ring, R"("length": 0.2,)");
  EXPECT_EQ(cut.frames(), toFrames(0.2));
  EXPECT_NEAR(cut.channels[0].back(), 0.0f, 1e-4f);  // faded, not clicked off
  const Sound blank = renderOne(R"({"name": "Blank", "length": 0.1, "layers": []})");
  EXPECT_EQ(blank.frames(), toFrames(0.1));
  EXPECT_EQ(peakOf(blank), 0);
}

TEST(Render, LoopsCarryTheirTailsRoundToTheStart) {
  // A note struck just before the end of a 2 s loop, with reverberation: both ring on into the
  // loop's start, and the end runs into the start as smoothly as any two neighbouring samples.
  const Sound s = renderOne(R"({"name": "Loop", "loop": true, "length": 2, "level": {"rms": -20},
      "layers": [{"type": "modes", "start": 1.9, "freq": 330, "modes": [[1, 1, 1.5]]}],
      "fx": [{"type": "reverb", "decay": 1.5}]})");
  const Samples& x = s.channels[0];
  ASSERT_EQ(x.size(), toFrames(2));
  EXPECT_GT(rmsBetween(x, 0, 0.2), 0.5 * rmsBetween(x, 1.9, 2.0));
  EXPECT_NEAR(pitchOf(x, 0.05, 0.5), 330, 2);
  EXPECT_LE(std::fabs(x.front() - x.back()), 3 * typicalStepAtEnds(x, 0.01));
}

}  // namespace
}  // namespace md::synth
