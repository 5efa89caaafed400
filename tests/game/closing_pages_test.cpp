#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

MemoryStore atTheGate(int page = 3000) {
  MemoryStore s;
  s.set("My_CurrentLocation", 30);
  s.set("My_CurrentPage", page);
  s.set("My_ShirtCount", 3);
  s.set("My_ShirtSelection", 3);
  s.set("My_LostPoster", 1);
  return s;
}

struct Closing : ::testing::Test {
  std::unique_ptr<StoryWorld> w = std::make_unique<StoryWorld>(atTheGate());
  void SetUp() override { w->toMainMenu(); }
  // As after the landing: the map song plays on into the page.
  void enter(const char* page) {
    w->game.sounds().KillMusic();
    w->game.sounds().CheckMapMusic();
    w->game.router().show(page);
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
  std::int64_t stored(const char* key) { return w->store.get(key).value_or(-99); }
  void solve3000() {
    w->h.untilQuiet("Nar_Page3000A", 5);
    w->h.tap("MibbetButton");
    w->h.frame();
  }
  void toArrow(const char* narration) {
    w->h.untilQuiet(narration, 5);
    w->h.wait(1.1);
  }
};

TEST_F(Closing, TheCatJumpsAndQuacksOverItsNarration) {
  enter("Page3000");
  EXPECT_EQ(stored("My_CurrentPage"), 3000);
  w->h.tap("MibbetButton");  // during narration A: nothing
  w->h.frame();
  EXPECT_EQ(w->count("CatQuack"), 0);
  solve3000();
  EXPECT_EQ(w->count("CatQuack"), 1);
  EXPECT_EQ(w->count("Nar_Page3000B"), 1);  // together
  EXPECT_GE(get("MibbetJump", "frame"), 2);
  w->h.tap("MibbetButton");
  w->h.frame();
  EXPECT_EQ(w->count("CatQuack"), 1);  // one use
  w->h.wait(0.5);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Star", "frame"), 1);  // it waits for the arrow
  toArrow("Nar_Page3000B");
  EXPECT_GT(get("Star", "frame"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
}

TEST_F(Closing, TheNextArrowLeadsOnWithTheMapSongPlaying) {
  enter("Page3000");
  solve3000();
  toArrow("Nar_Page3000B");
  w->h.tap("NextArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page3100");
  EXPECT_EQ(stored("My_CurrentPage"), 3100);
  EXPECT_EQ(w->count("MapLoop"), 1);
  EXPECT_GT(get("NextArrow", "y"), 685);
  w->h.wait(0.25);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  EXPECT_EQ(get("MyShirt", "frame"), 3);
  EXPECT_EQ(get("Face.Expression", "frame"), 7);
  w->h.wait(0.3);
  EXPECT_EQ(get("Dorran.DorranEyes.Pupils", "y"), 10);
  EXPECT_EQ(get("Mibbet.Head.Eyes.Pupils", "y"), -11);
}

TEST_F(Closing, DorranLaughsOneLaughAtATimeAndTheArrowComesOnTime) {
  enter("Page3100");
  w->h.tap("Highlighter");  // during narration A: nothing
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 0);
  w->h.untilQuiet("Nar_Page3100A", 5);
  w->h.wait(1.5);
  EXPECT_EQ(get("Highlighter", "alpha"), 1);
  EXPECT_EQ(get("Highlighter", "rotation"), 100);
  w->h.tap("Highlighter");
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 1);
  EXPECT_EQ(get("Face.Expression", "frame"), 3);
  w->h.tap("Highlighter");  // during the first laugh: nothing
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 1);
  w->h.untilQuiet("Laughter", 1);
  w->h.frame();
  EXPECT_EQ(get("Face.Expression", "frame"), 7);
  EXPECT_EQ(w->count("Nar_Page3100B"), 1);  // solved when the first laugh ended
  w->h.wait(0.5);
  EXPECT_EQ(get("Highlighter", "alpha"), 1);  // "tap again": the spot shows where to
  // During narration B: the spot still laughs, once per press, sinking away while he laughs.
  w->h.tap("Highlighter");
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 1);
  EXPECT_EQ(get("Face.Expression", "frame"), 3);
  EXPECT_LT(get("Highlighter", "alpha"), 1);
  w->h.tap("Highlighter");
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 1);
  w->h.wait(0.6);
  w->h.tap("Highlighter");
  w->h.frame();
  EXPECT_EQ(w->count("Laughter"), 1);
  EXPECT_EQ(w->count("Nar_Page3100B"), 1);  // the laugh does not stop the narration
  toArrow("Nar_Page3100B");
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w->h.tap("NextArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page3200");
}

TEST(AtTheGate, TheLandingsFadeGivesWayToTheMapSongOnTheGatePage) {
  MemoryStore board = atTheGate(1);
  board.set("My_CurrentLocation", 27);
  StoryWorld w(std::move(board));
  w.toMainMenu();
  w.game.sounds().KillMusic();
  w.game.router().show("Page1");
  w.h.frame();
  w.h.tap("Activate");
  w.h.wait(0.6);
  w.h.queueRandom(0.75);  // six: onto the gate
  w.h.swipe("SpinnerSwipe", 1);
  w.h.untilScreen("Page3000", 40);
  w.h.frame();
  EXPECT_EQ(w.count("MapLoop"), 2);  // the landing's loop still fading under the new one
  w.h.wait(4);
  EXPECT_NE(w.h.playing().find("MapLoop:1.00"), std::string::npos);
  EXPECT_EQ(w.count("MapLoop"), 1);
  EXPECT_EQ(w.h.var("My_MapMusicPlaying"), 1);
}

TEST_F(Closing, LeavingTheLaughingPageKeepsItsPlaceForPlay) {
  enter("Page3100");
  w->h.tap("BackArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(stored("My_CurrentPage"), 3100);
  w->h.wait(1.1);
  EXPECT_EQ(w->count("MapLoop"), 0);
  EXPECT_EQ(w->count("MenuSong"), 1);
  w->h.tap("Title.PlayButton");
  w->h.untilScreen("Page3100", 4);
  w->h.frame();
  EXPECT_EQ(w->count("MapLoop"), 1);  // its entry starts the map song
  w->h.wait(3);  // past the end of the menu song's fade from Play: the map song plays on
  EXPECT_EQ(w->count("MapLoop"), 1);
  EXPECT_EQ(w->count("MenuSong"), 0);
}

TEST_F(Closing, LeavingTheGatePageHandsTheMusicOver) {
  enter("Page3000");
  solve3000();
  toArrow("Nar_Page3000B");
  w->h.tap("BackArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(stored("My_CurrentPage"), 3000);
  EXPECT_EQ(get("NextArrow", "frame"), 1);
  w->h.wait(1.1);
  EXPECT_EQ(w->h.playing().find("MapLoop"), std::string::npos);
  EXPECT_EQ(w->count("MenuSong"), 1);
}

TEST_F(Closing, TheLampStringGrabbedWhileItDropsInFollowsTheFinger) {
  enter("Page3200");
  w->h.untilQuiet("Nar_Page3200A", 5);
  w->h.wait(0.8);  // its 1.5 s drop-in still sways
  w->h.hold("PullString1", {576, 560}, 0.4);
  EXPECT_EQ(w->rt.input().dragged(), nullptr);  // pulled past the line at once
  EXPECT_EQ(w->count("LampString"), 1);
  EXPECT_EQ(w->count("MetalClick"), 0);
}

struct Bedtime : Closing {
  void SetUp() override {
    Closing::SetUp();
    enter("Page3200");
    w->h.untilQuiet("Nar_Page3200A", 5);
    w->h.wait(1.5);
  }
  Point knob() { return w->h.pointOn("PullString1"); }
};

TEST_F(Bedtime, TheStringDropsInAndTheyLookAtIt) {
  EXPECT_EQ(get("PullString1", "y"), 360);
  EXPECT_EQ(get("DorranEyes.Pupils", "x"), 33);
  EXPECT_EQ(get("MibbetEyes.EyeColor", "x"), 11);
  EXPECT_EQ(get("BlackOut", "alpha"), 0);
}

TEST_F(Bedtime, AShortPullSpringsBackClicksAndCanBeTriedAgain) {
  w->h.drag("PullString1", {576, 500});
  w->h.frame();
  EXPECT_EQ(w->count("MetalClick"), 1);
  w->h.wait(0.6);
  EXPECT_EQ(get("PullString1", "y"), 369);
  EXPECT_EQ(get("PullString1", "x"), 576);
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(get("DorranEyes.Pupils", "x"), 33);  // looking where it hangs again
  w->h.hold("PullString1", {700, 600}, 0.5);
  EXPECT_EQ(w->rt.input().dragged(), nullptr);  // past the line it leaves the finger
  EXPECT_EQ(get("PullString1", "x"), 576);
  EXPECT_EQ(w->count("LampString"), 1);
}

TEST_F(Bedtime, PulledPastTheLineTheLightGoesOutAndTheBookEnds) {
  w->h.hold("PullString1", {576, 560}, 0.4);
  EXPECT_EQ(w->rt.input().dragged(), nullptr);
  EXPECT_EQ(w->count("LampString"), 1);
  const auto stopBlink = [this](const char* blink) {
    return static_cast<Clip&>(w->h.object(blink)).frameOf("StopBlink");
  };
  EXPECT_EQ(get("DorranEyes", "frame"), 2);
  EXPECT_EQ(get("DorranMouth", "frame"), 2);
  EXPECT_EQ(get("MibbetEyes", "frame"), 2);
  w->h.release({576, 560});
  w->h.wait(1);
  for (const char* blink : {"Blink1", "Blink2"}) {
    EXPECT_EQ(get(blink, "frame"), stopBlink(blink)) << blink;  // and no more blinking
  }
  EXPECT_EQ(get("PullString1", "y"), -10);
  EXPECT_EQ(w->count("MetalClick"), 0);  // the late release springs nothing back
  w->h.wait(2.1);
  EXPECT_NEAR(get("BlackOut", "alpha"), 0.7, 1e-9);
  w->h.untilQuiet("Nar_Page3200B", 5);
  w->h.frame();
  EXPECT_EQ(w->count("Nar_TheEnd"), 1);
  w->h.wait(0.5);
  EXPECT_EQ(get("TheEnd", "alpha"), 1);
  EXPECT_EQ(get("TextEnd", "alpha"), 1);  // the card prints the closing words as they are read
  EXPECT_EQ(get("Text2", "alpha"), 0);
  EXPECT_EQ(get("NextArrow", "y"), 854);  // not before the closing words end
  toArrow("Nar_TheEnd");
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w->h.tap("TextEnd");  // a tap on the card's words reads them again
  w->h.frame();
  EXPECT_EQ(w->count("Nar_TheEnd"), 1);
  EXPECT_EQ(w->count("Nar_Page3200B"), 0);
  w->h.untilQuiet("Nar_TheEnd", 5);
  w->h.tap("TheEnd");
  w->h.wait(0.1);
  EXPECT_EQ(w->count("Nar_TheEnd"), 1);  // the closing words again
  w->h.tap("NextArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "MainMenu");
  EXPECT_EQ(stored("My_CurrentLocation"), 0);
  EXPECT_EQ(stored("My_CurrentPage"), 0);
  EXPECT_EQ(stored("My_LostPoster"), 0);
  EXPECT_EQ(stored("My_ShirtCount"), 3);
  EXPECT_EQ(stored("My_ShirtSelection"), 3);
  EXPECT_EQ(w->h.var("My_FirstRun"), 1);
  EXPECT_EQ(get("StartOver", "visible"), 0);
}

TEST(TheEnd, TheBackArrowDuringNarrationAEndsTheStoryToo) {
  StoryWorld w(atTheGate(3200));
  w.toMainMenu();
  w.game.sounds().KillMusic();
  w.game.sounds().CheckMapMusic();
  w.game.router().show("Page3200");
  w.h.wait(0.5);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  EXPECT_EQ(w.store.get("My_CurrentLocation"), 0);
  EXPECT_EQ(w.store.get("My_CurrentPage"), 0);
  EXPECT_EQ(w.store.get("My_LostPoster"), 0);
  EXPECT_EQ(w.h.get("StartOver", "visible"), 0);
  EXPECT_EQ(w.count("MenuSong"), 0);  // the map song fades for a second first
  EXPECT_EQ(w.count("MapLoop"), 1);
  w.h.wait(1.1);
  EXPECT_EQ(w.count("MapLoop"), 0);
  EXPECT_NE(w.h.playing().find("MenuSong:1.00"), std::string::npos);
  w.h.wait(5);
  EXPECT_EQ(w.h.screen(), "MainMenu");  // nothing of the page acts later

  // A restart after the end: the menu, a new story, every shirt still won.
  StoryWorld again(w.store);
  again.toMainMenu();
  EXPECT_EQ(again.store.get("My_CurrentPage"), 0);
  EXPECT_EQ(again.h.get("StartOver", "visible"), 0);
  again.h.tap("ShirtSelect");
  again.h.frame();
  EXPECT_EQ(again.h.get("Picker3", "frame"), 2);
  EXPECT_EQ(again.h.get("Picker4", "frame"), 1);
  again.h.tap("BackArrow");
  again.h.frame();
  again.h.tap("Title.PlayButton");
  again.h.frame();
  EXPECT_EQ(again.h.screen(), "Page5");
}

}  // namespace
}  // namespace md
