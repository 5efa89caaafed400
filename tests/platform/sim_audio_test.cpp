/*
 * Checks simulated sound against a clock that the tests move by hand, and the manifests that
 * describe the sounds. A play runs for the length of its asset times its repeats, and its id then
 * comes out of takeEnded once, as reading that list empties it; stopping a play leaves no such
 * report. The manifest tests write small JSON files into a temporary folder and expect an
 * AssetError for entries that cannot be used.
 */
#include "platform/audio/sim_audio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/sound_play.h"
#include "platform/common/errors.h"
#include "support.h"

namespace md {
namespace {

// Steps in sixtieths of a second, like frames. Adding 0.5 rounds to the nearest step: 1.45 s is 87
// steps, which a product slightly below 87 would otherwise cut to 86.
void advance(SimAudio& a, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) a.advance(1.0 / 60);
}

TEST(SimulatedSound, APlayLastsTheLengthOfItsAssetAndEndsOnce) {
  SimAudio a(test::manifest());
  const SoundId chimes = a.createSound("Chimes");
  EXPECT_EQ(a.createSound("Chimes"), chimes);  // one sound per asset
  const PlayId p = a.play(chimes);
  advance(a, 1.45);
  EXPECT_TRUE(a.isPlaying(p));
  EXPECT_TRUE(a.takeEnded().empty());
  advance(a, 0.1);
  EXPECT_FALSE(a.isPlaying(p));
  EXPECT_EQ(a.takeEnded(), std::vector<PlayId>{p});
  EXPECT_TRUE(a.takeEnded().empty());
}

TEST(SimulatedSound, PlaysOverlapEachWithItsOwnVolume) {
  SimAudio a(test::manifest());
  const SoundId blip = a.createSound("Blip");
  const PlayId first = a.play(blip, 1, 0.5);
  advance(a, 0.1);
  const PlayId second = a.play(blip);
  a.setVolume(second, 2);  // clamped
  const auto now = a.playing();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[0].id, first);  // oldest first
  EXPECT_DOUBLE_EQ(now[0].volume, 0.5);
  EXPECT_DOUBLE_EQ(now[1].volume, 1);
  advance(a, 0.3);
  // Ends are reported in the order they happened; the second play began 0.1 s later and so ended
  // later.
  EXPECT_EQ(a.takeEnded(), (std::vector<PlayId>{first, second}));
}

TEST(SimulatedSound, StoppedPlaysAndEndlessLoopsNeverReportAnEnd) {
  SimAudio a(test::manifest());
  const PlayId loop = a.play(a.createSound("Blip"), kLoopForever);
  const PlayId stopped = a.play(a.createSound("Chimes"));
  const PlayId repeated = a.play(a.createSound("Blip"), 3);
  // The repeated play is one play with a single end at 0.75 s, which falls between this step and
  // the next, at 0.8 s.
  advance(a, 0.5);
  a.stop(stopped);
  a.stop(stopped);  // again: nothing
  advance(a, 0.3);
  EXPECT_EQ(a.takeEnded(), std::vector<PlayId>{repeated});  // 3 x 0.25 s
  advance(a, 1000);
  EXPECT_TRUE(a.isPlaying(loop));
  a.stopAll();
  advance(a, 1);
  EXPECT_TRUE(a.takeEnded().empty());
  EXPECT_TRUE(a.playing().empty());
}

TEST(SimulatedSound, AVolumeTweenFadesAPlay) {
  test::World w;
  SoundPlay play(w.audio, w.audio.play(w.audio.createSound("Song"), kLoopForever));
  w.rt.tweener().start(tween(play).volumeTo(0, 0.75, ease::linear));
  w.seconds(0.45);
  // After 0.45 of 0.75 s, 60 percent of the fade is done, taking the volume from 1 to 0.4.
  EXPECT_NEAR(w.audio.volume(play.id()), 0.4, 1e-9);
  w.seconds(0.5);
  EXPECT_DOUBLE_EQ(w.audio.volume(play.id()), 0);
  EXPECT_TRUE(w.audio.isPlaying(play.id()));  // a fade never stops the sound by itself
}

TEST(SimulatedSound, APlayTellsHowFarItHasComeUntilItNoLongerSounds) {
  SimAudio a(test::manifest());
  const SoundId words = a.createSound("Words");
  const PlayId first = a.play(words);
  EXPECT_DOUBLE_EQ(a.elapsed(first), 0);
  advance(a, 0.5);
  const PlayId second = a.play(words);
  advance(a, 0.25);
  EXPECT_NEAR(a.elapsed(first), 0.75, 1e-9);
  EXPECT_NEAR(a.elapsed(second), 0.25, 1e-9);
  a.stop(first);
  // A play that was stopped or has run out reads 0, the same as one just begun, so the position
  // alone does not tell whether it still sounds.
  EXPECT_EQ(a.elapsed(first), 0);
  advance(a, 2);  // past its end
  EXPECT_EQ(a.elapsed(second), 0);
}

TEST(SoundManifests, NameTheMissingAsset) {
  SimAudio a(test::manifest());
  try {
    a.createSound("Nar_Page100A");
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Nar_Page100A"), std::string::npos);
  }
}

TEST(SoundManifests, LoadFilesRelativeToTheirFolder) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("md-manifest-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // These streams are temporaries, closed at the end of their statements, so the files are
    // complete before they are loaded.
    std::ofstream(dir / "manifest.json")
        << R"({"sounds": [{"name": "Chimes", "file": "Chimes.ogg", "seconds": 1.5}]})";
    std::ofstream(dir / "bad.json") << R"({"sounds": [{"name": "Chimes"}]})";
    std::ofstream(dir / "words.json") << R"({"sounds": [{"name": "Nar_Hi", "file": "Hi.wav",
        "seconds": 1.5, "words": [[0.15, 0.5], [0.5, 1.2]]}]})";
  }
  const SoundManifest m = SoundManifest::load(dir / "manifest.json");
  ASSERT_NE(m.find("Chimes"), nullptr);
  // A relative file name is joined to the manifest's folder, not to the working directory.
  EXPECT_EQ(m.find("Chimes")->file, dir / "Chimes.ogg");
  EXPECT_DOUBLE_EQ(m.find("Chimes")->seconds, 1.5);
  EXPECT_TRUE(m.find("Chimes")->words.empty());
  const SoundManifest spoken = SoundManifest::load(dir / "words.json");
  ASSERT_EQ(spoken.find("Nar_Hi")->words.size(), 2u);
  EXPECT_DOUBLE_EQ(spoken.find("Nar_Hi")->words[1].start, 0.5);
  EXPECT_DOUBLE_EQ(spoken.find("Nar_Hi")->words[1].end, 1.2);
  EXPECT_THROW(SoundManifest::load(dir / "bad.json"), AssetError);
  EXPECT_THROW(SoundManifest::load(dir / "absent.json"), AssetError);
  std::filesystem::remove_all(dir);
}

// Word times the program could not follow: the manifest is refused, naming the sound.
TEST(SoundManifests, RefuseWordsNotTimedInOrderWithinTheSound) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("md-manifest-words-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // In turn: spans out of order, a span ending before it starts, one ending past the sound's 1.5
  // s, one lacking its end, and a start that is not a number.
  for (const char* words : {"[[0.5, 0.9], [0.2, 0.4]]", "[[0.5, 0.4]]", "[[0.5, 1.6]]", "[[0.5]]",
                            "[[\"soon\", 0.6]]"}) {
    std::ofstream(dir / "m.json") << R"({"sounds": [{"name": "Nar_Hi", "file": "Hi.wav", )"
                                  << R"("seconds": 1.5, "words": )" << words << "}]}";
    try {
      SoundManifest::load(dir / "m.json");
      // Does not leave the test, so the other cases still run and the folder is still removed.
      ADD_FAILURE() << words;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("Nar_Hi"), std::string::npos) << words << e.what();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace md
