#include "shell/read_along.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "assets/screen_table.h"
#include "platform/scene/text_object.h"
#include "platform/scene/text_words.h"
#include "story_world.h"

namespace md {
namespace {

TEST(ReadAlongWords, AWordStaysLitUntilTheNextOneBegins) {
  const std::vector<TimedWord> words = {{0.2, 0.5}, {0.5, 0.9}, {1.3, 1.7}};
  const std::pair<double, int> cases[] = {
      {0, 0},   {0.19, 0}, {0.2, 1}, {0.49, 1}, {0.5, 2}, {1.0, 2},  // the pause after a word
      {1.3, 3}, {1.69, 3}, {1.7, 0}, {5, 0},
  };
  for (const auto& [seconds, lit] : cases) EXPECT_EQ(wordAt(words, seconds), lit) << seconds;
  EXPECT_EQ(wordAt({}, 1), 0);
}

// Between these times the lit word stands, and a sleeping device need not look.
TEST(ReadAlongWords, TheLitWordNextChangesAtAStartOrAtTheLastEnd) {
  const std::vector<TimedWord> words = {{0.2, 0.5}, {0.5, 0.9}, {1.3, 1.7}};
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const std::pair<double, double> cases[] = {
      {0, 0.2}, {0.2, 0.5}, {0.7, 1.3}, {1.3, 1.7}, {1.69, 1.7}, {1.7, kNever}, {5, kNever},
  };
  for (const auto& [seconds, next] : cases) {
    EXPECT_EQ(nextWordChange(words, seconds), next) << seconds;
    // Nothing lit changes before then.
    if (next != kNever) {
      EXPECT_EQ(wordAt(words, (seconds + next) / 2), wordAt(words, seconds));
    }
  }
  EXPECT_EQ(nextWordChange({}, 0), kNever);
}

// The whole program on the sounds the build made, with the voice's own word times.
struct ReadAlong : ::testing::Test {
  test::StoryWorld w{MemoryStore{}, test::builtManifest()};

  const std::vector<TimedWord>& words(const std::string& asset) {
    return w.audio.asset(asset)->words;
  }
  int lit(const std::string& path) { return static_cast<int>(w.h.get(path, "word")); }
  // Does `action`, then frame by frame until a new play of the asset sounds: that play.
  template <class F>
  PlayId starts(const std::string& asset, F action) {
    std::set<PlayId> before;
    for (const auto& p : w.audio.playing()) before.insert(p.id);
    action();
    for (int i = 0; i < 600; ++i) {
      for (const auto& p : w.audio.playing()) {
        if (p.asset == asset && !before.count(p.id)) return p.id;
      }
      w.h.frame();
    }
    ADD_FAILURE() << asset << " did not start";
    return 0;
  }
  PlayId tapStarts(const std::string& path, const std::string& asset) {
    return starts(asset, [&] { w.h.tap(path); });
  }
  // Frame by frame until the play has sounded for `seconds`.
  void until(PlayId play, double seconds) {
    while (w.audio.isPlaying(play) && w.audio.elapsed(play) < seconds) w.h.frame();
  }
  double middle(const std::string& asset, int word) {
    const TimedWord& t = words(asset).at(static_cast<std::size_t>(word) - 1);
    return (t.start + t.end) / 2;
  }
  // Every text on the stage with a word lit, as "Name:word".
  std::vector<std::string> litTexts() {
    std::vector<std::string> out;
    w.rt.stage().root().forEach([&](DisplayObject& o) {
      if (o.kind() != Kind::Text) return;
      const auto& t = static_cast<const TextObject&>(o);
      if (t.litWord() != 0) out.push_back(t.name() + ":" + std::to_string(t.litWord()));
    });
    return out;
  }
  // From the start straight to the page, quiet but for its own sounds: the play of `asset`
  // that its entry starts.
  PlayId toPage(const std::string& page, const std::string& asset) {
    w.toMainMenu();
    w.game.sounds().KillMusic();
    return starts(asset, [&] { w.game.router().show(page); });
  }
};

TEST_F(ReadAlong, EveryWordOfNarrationALightsInItsTurn) {
  const PlayId a = toPage("Page100", "Nar_Page100A");
  const int count = static_cast<int>(words("Nar_Page100A").size());
  ASSERT_GT(count, 5);
  EXPECT_EQ(lit("Text1"), 0);  // the voice starts after a breath of silence
  // Each word lights on the first frame at or past its time, and is still lit in its middle.
  for (int word = 1; word <= count; ++word) {
    until(a, words("Nar_Page100A")[static_cast<std::size_t>(word) - 1].start);
    EXPECT_EQ(lit("Text1"), word) << "at " << w.audio.elapsed(a) << " s";
    until(a, middle("Nar_Page100A", word));
    EXPECT_EQ(lit("Text1"), word) << "at " << w.audio.elapsed(a) << " s";
    EXPECT_EQ(lit("Text2"), 0);
  }
  w.h.untilQuiet("Nar_Page100A", 5);
  w.h.frame();
  EXPECT_EQ(litTexts(), std::vector<std::string>{});
}

TEST_F(ReadAlong, AReplayStartsAgainFromTheFirstWord) {
  toPage("Page100", "Nar_Page100A");
  w.h.untilQuiet("Nar_Page100A", 10);
  const PlayId first = tapStarts("Text1", "Nar_Page100A");
  until(first, middle("Nar_Page100A", 4));
  EXPECT_EQ(lit("Text1"), 4);
  // A second tap cross-fades the first play away: still heard, it lights nothing.
  const PlayId second = tapStarts("Text1", "Nar_Page100A");
  EXPECT_TRUE(w.audio.isPlaying(first));
  EXPECT_EQ(lit("Text1"), 0);
  until(second, middle("Nar_Page100A", 1));
  EXPECT_EQ(lit("Text1"), 1);
  until(second, middle("Nar_Page100A", 2));
  EXPECT_EQ(lit("Text1"), 2);
}

TEST_F(ReadAlong, NarrationBTakesTheLightFromA) {
  toPage("Page100", "Nar_Page100A");
  w.h.untilQuiet("Nar_Page100A", 10);
  const PlayId a = tapStarts("Text1", "Nar_Page100A");  // A again, solved while it plays
  until(a, middle("Nar_Page100A", 3));
  const PlayId b = starts("Nar_Page100B", [&] { w.h.hold("Bucket", {700, 100}, 0.3); });
  EXPECT_EQ(lit("Text1"), 0);
  until(b, middle("Nar_Page100B", 2));
  EXPECT_EQ(litTexts(), std::vector<std::string>{"Text2:2"});
}

TEST_F(ReadAlong, NothingStaysLitAfterTheBackArrowOrTheBackground) {
  for (const bool background : {false, true}) {
    const char* what = background ? "background" : "back arrow";
    const PlayId a = toPage("Page100", "Nar_Page100A");
    until(a, middle("Nar_Page100A", 3));
    ASSERT_EQ(lit("Text1"), 3) << what;
    if (background) {
      w.h.deactivate();
    } else {
      w.h.tap("BackArrow");
    }
    for (int i = 0; i < 60; ++i) {
      w.h.frame();
      ASSERT_EQ(litTexts(), std::vector<std::string>{}) << what << ", frame " << i;
    }
  }
  // Back from the background the page starts again, and so does its voice.
  const PlayId again = starts("Nar_Page100A", [&] { w.h.activate(); });
  EXPECT_EQ(w.h.screen(), "Page100");
  until(again, middle("Nar_Page100A", 1));
  EXPECT_EQ(lit("Text1"), 1);
}

TEST_F(ReadAlong, TheBoardsCaptionsLightTheirWords) {
  const PlayId spin = toPage("Page1", "Nar_SpinAgain");
  until(spin, middle("Nar_SpinAgain", 2));
  EXPECT_EQ(litTexts(), std::vector<std::string>{"Nar_SpinAgain:2"});
}

TEST_F(ReadAlong, AGlowBehindTheWordsStaysDark) {
  const PlayId a = toPage("Page1600", "Nar_Page1600A");
  until(a, middle("Nar_Page1600A", 2));
  EXPECT_EQ(litTexts(), std::vector<std::string>{"Text1:2"});  // not its four halos
}

// Every text a narration reads, on every screen, can be followed word for word.
TEST(EveryScreen, EachTextReadAloudHasTheWordsItsVoiceSays) {
  test::StoryWorld w{MemoryStore{}, test::builtManifest()};
  int texts = 0;
  for (const auto& binding : screenTable()) {
    if (binding.scene.empty()) continue;
    const auto root = w.scenes.load(binding.scene);
    root->forEach([&](DisplayObject& o) {
      if (o.kind() != Kind::Text) return;
      const auto& t = static_cast<const TextObject&>(o);
      if (t.voice().empty()) return;
      ++texts;
      const SoundAsset* asset = w.audio.asset(t.voice());
      ASSERT_NE(asset, nullptr) << binding.scene << ": " << t.name();
      EXPECT_EQ(asset->words.size(), printedWords(t.text()).size())
          << binding.scene << ": " << t.name() << ": " << t.text();
    });
  }
  EXPECT_GT(texts, 0);
}

}  // namespace
}  // namespace md
