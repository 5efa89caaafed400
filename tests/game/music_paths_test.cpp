#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "story_world.h"

namespace md {
namespace {

// However the child got back to the menus, the menu song is heard on the main menu, in the
// wardrobe and at the start-over question: one copy of it, at full volume, with the flags
// saying what the music channel holds.
struct MusicPath {
  const char* name;
  int page;    // the story resumed by Play
  int square;  // where Dorran stands
  std::function<void(test::StoryWorld&)> toMainMenu;
  double songWithin;  // seconds after the main menu shows; no menu song starts before
};

void spin(test::StoryWorld& w, double draw) {
  w.h.tap("Activate");
  w.h.wait(0.6);
  w.h.queueRandom(draw);
  w.h.swipe("SpinnerSwipe", 1);
  w.h.frame();
}

// Leaves the screen by its back arrow once `label` shows and `after` seconds have passed.
std::function<void(test::StoryWorld&)> backFrom(const char* label, double after) {
  return [=](test::StoryWorld& w) {
    w.h.untilScreen(label, 20);
    w.h.wait(after);
    w.h.tap("BackArrow");
  };
}

// The board after Play, a spin from the start square, the page it lands on, its back arrow.
std::function<void(test::StoryWorld&)> landThenBack(double draw, const char* page) {
  return [=](test::StoryWorld& w) {
    w.h.untilScreen("Page1", 20);
    w.h.wait(1);
    spin(w, draw);
    w.h.untilScreen(page, 30);
    w.h.wait(0.5);
    w.h.tap("BackArrow");
  };
}

const MusicPath kPaths[] = {
    {"BackFromAPage", 100, 1, backFrom("Page100", 3), 0},
    {"BackFromAPageWhilePlaysFadeRuns", 100, 1, backFrom("Page100", 0.2), 0},
    {"BackFromAPresent", 2, 3, backFrom("Page2", 3), 0},
    {"BoardThenALandingOnAPage", 1, 0, landThenBack(0.0, "Page100"), 0},
    {"BoardThenALandingOnAPresent", 1, 0, landThenBack(0.3, "Page2"), 0},
    {"TheBoardsBackButton", 1, 0,
     [](test::StoryWorld& w) {
       w.h.untilScreen("Page1", 20);
       w.h.wait(0.3);
       w.h.tap("BackButton");
     },
     1},  // the map loop fades for a second first
    // The menu song Play sank is still fading: it fades on for the hand-over's second, and the
    // menu song starts again only then.
    {"BackFromTheFirstPageBeforeItsActivity", 0, 0, backFrom("Page5", 0.5), 1},
    {"APageCodeWithoutAScreen", 4321, 5,
     [](test::StoryWorld& w) { w.h.untilScreen("MainMenu", 20); }, 0},
};

struct Music : ::testing::TestWithParam<MusicPath> {
  std::unique_ptr<test::StoryWorld> w;

  void SetUp() override {
    MemoryStore s;
    s.set("My_CurrentLocation", GetParam().square);
    s.set("My_CurrentPage", GetParam().page);
    s.set("My_ShirtCount", 1);
    s.set("My_ShirtSelection", 1);
    s.set("My_LostPoster", 0);
    w = std::make_unique<test::StoryWorld>(std::move(s));
    w->toMainMenu();
    w->h.tap("Title.PlayButton");
    w->h.frame();
  }

  // The plays sounding now, as asset and volume.
  std::vector<std::pair<std::string, double>> plays() const {
    std::vector<std::pair<std::string, double>> out;
    std::istringstream in(w->h.playing());
    for (std::string p; in >> p;) {
      const auto colon = p.rfind(':');
      if (colon != std::string::npos)
        out.emplace_back(p.substr(0, colon), std::stod(p.substr(colon + 1)));
    }
    return out;
  }
  double loudestMenuSong() const {
    double v = 0;
    for (const auto& [asset, volume] : plays()) {
      if (asset == "MenuSong") v = std::max(v, volume);
    }
    return v;
  }
  // Settled: one menu song at full volume, no map loop, the flags agreeing.
  void expectTheMenuSong(const char* where) {
    int songs = 0;
    for (const auto& [asset, volume] : plays()) {
      EXPECT_NE(asset, "MapLoop") << where;
      if (asset == "MenuSong") {
        ++songs;
        EXPECT_EQ(volume, 1) << where;
      }
    }
    EXPECT_EQ(songs, 1) << where << ": " << w->h.playing();
    EXPECT_EQ(w->h.var("My_MusicPlaying"), 1) << where;
    EXPECT_EQ(w->h.var("My_MapMusicPlaying"), 0) << where;
  }
  void open(const char* control, const char* label) {
    w->h.tap(control);
    w->h.untilScreen(label, 5);
    w->h.frame();
    EXPECT_EQ(loudestMenuSong(), 1) << label << " on entry: " << w->h.playing();
    w->h.wait(4);  // every fade of the way here has ended
    expectTheMenuSong(label);
  }
};

TEST_P(Music, TheMenusHaveTheirSongAfterAResumedTurn) {
  const MusicPath& p = GetParam();
  p.toMainMenu(*w);
  w->h.untilScreen("MainMenu", 5);
  // The song before fades alone: the menu song starts again once it has gone, never over it.
  double waited = 0;
  for (; waited < p.songWithin - 0.1; waited += 1.0 / 60) {
    EXPECT_LT(loudestMenuSong(), 1)
        << waited << " s after the main menu showed: " << w->h.playing();
    w->h.frame();
  }
  if (waited < p.songWithin) w->h.wait(p.songWithin - waited);
  w->h.frame();
  EXPECT_EQ(loudestMenuSong(), 1) << "on the main menu: " << w->h.playing();
  w->h.wait(4);
  expectTheMenuSong("MainMenu");
  open("ShirtSelect", "Page3");
  open("BackArrow", "MainMenu");
  if (w->h.get("StartOver", "visible") == 1) open("StartOver", "Page4");  // a story under way
}

// Play pressed during the board's one-second hand-over: the menu song the hand-over starts is
// displaced on the board by the map loop and fades away; the two songs never play on together.
TEST(MusicOnTheBoard, PlayDuringTheHandOverLeavesTheMapLoopAlone) {
  MemoryStore s;
  s.set("My_CurrentLocation", 5);
  s.set("My_CurrentPage", 1);
  s.set("My_ShirtCount", 1);
  s.set("My_ShirtSelection", 1);
  s.set("My_LostPoster", 0);
  test::StoryWorld w(std::move(s));
  w.toMainMenu();
  w.h.tap("Title.PlayButton");
  w.h.untilScreen("Page1", 20);
  w.h.wait(4);
  w.h.tap("BackButton");
  w.h.untilScreen("MainMenu", 5);
  w.h.wait(0.5);
  w.h.tap("Title.PlayButton");
  w.h.untilScreen("Page1", 20);
  w.h.wait(5);
  EXPECT_EQ(w.h.playing(), "MapLoop:1.00");
  EXPECT_EQ(w.h.var("My_MusicPlaying"), 0);
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, Music, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace md
