#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "story_page_test.h"

namespace md {
namespace {

// Dorran on square 20, wearing shirt 5.
MemoryStore onTheCattailSquare() {
  MemoryStore s;
  s.set("My_CurrentLocation", 20);
  s.set("My_CurrentPage", 2000);
  s.set("My_ShirtCount", 5);
  s.set("My_ShirtSelection", 5);
  return s;
}

// A height across all eight touch areas, and a point in the sky beside them.
constexpr double kAcross = 420;
constexpr Point kOffTheCattails{200, 300};
// Below a cattail's touch area: its stalk in the water.
constexpr double kInTheWater = 650;

struct Cattails : test::StoryPageTest {
  Cattails() : StoryPageTest("Page2000", onTheCattailSquare()) {}
  std::set<PlayId> heard;  // every note play noticed so far
  std::vector<int> notes;  // the cattails whose notes began, in order

  static std::string playMe(int n) { return "Cattail" + std::to_string(n) + ".PlayMe"; }
  int flag(int n) { return static_cast<int>(w.h.var("My_CatNote" + std::to_string(n))); }
  bool solved() { return w.count("Nar_Page2000B") > 0 || get("Text2", "alpha") > 0; }
  double xOf(int n) {
    const Rect box = w.h.bounds(playMe(n));
    return box.x + box.width / 2;
  }

  // One frame, noting the notes that began in it.
  void frame() {
    w.h.frame();
    for (const PlayInfo& p : w.audio.playing()) {
      if (p.asset.rfind("CatScale", 0) != 0 || !heard.insert(p.id).second) continue;
      notes.push_back(p.asset.back() - '0');
    }
  }
  void frames(double seconds) {
    for (const double until = w.rt.now() + seconds; w.rt.now() < until - 1e-9;) frame();
  }
  void tap(int n) {
    w.h.tap(playMe(n));
    frame();
  }
  // The finger slides to a point, one move a frame.
  void slide(Point from, Point to, int steps = 30) {
    for (int i = 1; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      w.h.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      frame();
    }
  }
};

TEST_F(Cattails, TheEntryStoresThePageDressesDorranAndStartsWithNoNoteSounded) {
  untilNarrationAEnds();
  for (int n = 1; n <= 8; ++n) w.game.state().My_CatNote[n - 1] = 1;  // as if left over
  enter();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2000);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 5);
  EXPECT_EQ(w.count("Nar_Page2000A"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(flag(n), 0) << n;
}

TEST_F(Cattails, StayQuietUntilNarrationAEnds) {
  for (int n = 1; n <= 8; ++n) tap(n);
  w.h.drag(playMe(1), {xOf(8), kAcross}, 0.3);
  frame();
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(get("Cattail1", "y"), 0);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(flag(n), 0) << n;
  untilNarrationAEnds();
  frames(0.5);
  EXPECT_FALSE(solved());
}

TEST_F(Cattails, EachSoundsItsOwnNoteDipsAndBouncesBackToWhereItStands) {
  struct Case {
    int cattail;
    double rest;
  };
  const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 125}, {8, 187}};
  untilNarrationAEnds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cattail);
    const std::string cattail = "Cattail" + std::to_string(c.cattail);
    notes.clear();
    tap(c.cattail);
    EXPECT_EQ(notes, std::vector<int>{c.cattail});
    EXPECT_EQ(flag(c.cattail), 1);
    double lowest = get(cattail, "y");
    for (int i = 0; i < 30; ++i) {
      frame();
      lowest = std::max(lowest, get(cattail, "y"));
    }
    // The bottom of its dip, give or take the frame where the bounce back takes over.
    EXPECT_NEAR(lowest, c.rest + 34, 1);
    EXPECT_EQ(get(cattail, "y"), c.rest);  // back after 0.1 s down and 0.3 s up
  }
}

TEST_F(Cattails, SevenDifferentLeaveThePageUnsolvedAndTheEighthSolvesIt) {
  untilNarrationAEnds();
  for (int round = 0; round < 3; ++round) {
    for (int n : {3, 1, 7, 5, 2, 6, 4}) tap(n);
  }
  frames(1);
  EXPECT_FALSE(solved());
  EXPECT_EQ(flag(8), 0);
  w.h.tap(playMe(8));
  w.h.frame();  // the frame the eighth sounds in: narration B begins
  EXPECT_EQ(w.count("Nar_Page2000B"), 1);
  frames(0.5);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 1);
}

TEST_F(Cattails, OneStrokeOverAllEightInEitherDirectionSoundsEachAsTheFingerReachesIt) {
  struct Case {
    int from, to;
    std::vector<int> order;
  };
  const Case cases[] = {{1, 8, {1, 2, 3, 4, 5, 6, 7, 8}}, {8, 1, {8, 7, 6, 5, 4, 3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    enter();
    untilNarrationAEnds();
    notes.clear();
    const Point start{xOf(c.from), kAcross}, end{xOf(c.to), kAcross};
    w.h.press(start);
    frame();
    slide(start, end, 60);
    EXPECT_EQ(notes, c.order);
    EXPECT_EQ(w.count("Nar_Page2000B"), 1);  // solved with the finger still down
    w.h.release(end);
    frames(0.5);
    EXPECT_EQ(notes, c.order);  // the lift sounds nothing
  }
}

TEST_F(Cattails, AHeldFingerSoundsOnceAndSlidingOffAndBackSoundsAgain) {
  untilNarrationAEnds();
  const Point on = w.h.pointOn(playMe(3));
  w.h.press(on);
  frames(1);
  slide(on, {on.x + 10, on.y + 20}, 5);  // about on the same cattail
  EXPECT_EQ(notes, std::vector<int>{3});
  const Point below{on.x, kInTheWater};
  slide({on.x + 10, on.y + 20}, below, 10);
  slide(below, on, 10);
  EXPECT_EQ(notes, (std::vector<int>{3, 3}));
  w.h.release(on);
  frame();
}

TEST_F(Cattails, ALiftOffTheCattailsEndsTheStrokeAndOnlyAPressStartsTheNext) {
  untilNarrationAEnds();
  const Point on = w.h.pointOn(playMe(2)), below{on.x, kInTheWater};
  w.h.press(on);
  frame();
  slide(on, below, 10);
  w.h.release(below);
  frame();
  w.h.press(kOffTheCattails);  // a touch that begins beside them and sweeps over four
  frame();
  slide(kOffTheCattails, {xOf(5), kAcross}, 20);
  w.h.release({xOf(5), kAcross});
  frame();
  EXPECT_EQ(notes, std::vector<int>{2});
  tap(5);
  EXPECT_EQ(notes, (std::vector<int>{2, 5}));
}

TEST_F(Cattails, NotesDuringNarrationBLeaveItPlayingAndTheArrowStillComes) {
  untilNarrationAEnds();
  for (int n = 1; n <= 8; ++n) tap(n);
  frames(0.6);  // the notes of the solve have died away
  ASSERT_TRUE(w.h.sounding("Nar_Page2000B"));
  for (int n : {8, 4, 1}) tap(n);  // quick notes overlap one another and the narration
  for (const char* note : {"CatScale8", "CatScale4", "CatScale1"}) EXPECT_EQ(w.count(note), 1);
  for (const PlayInfo& p : w.audio.playing()) EXPECT_EQ(p.volume, 1) << p.asset;
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page2000B", 5);
  frames(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  notes.clear();
  tap(6);  // still playable once solved
  EXPECT_EQ(notes, std::vector<int>{6});
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(flag(n), 0) << n;
}

// However the visit ended, the next one needs all eight again.
TEST_F(Cattails, EveryWayOutForgetsTheNotesSounded) {
  struct Case {
    const char* way;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"back arrow",
       [&] {
         w.h.tap("BackArrow");
         w.h.frame();
         EXPECT_EQ(w.h.screen(), "MainMenu");
         enter();
       }},
      {"background",
       [&] {
         w.h.deactivate();
         w.h.frame();
         EXPECT_EQ(w.h.screen(), "Exit");
         w.h.activate();
         w.h.frame();
         EXPECT_EQ(w.h.screen(), "Page2000");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    enter();
    untilNarrationAEnds();
    for (int n = 1; n <= 7; ++n) tap(n);
    c.leave();
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(flag(n), 0) << n;
    untilNarrationAEnds();
    tap(8);
    frames(0.5);
    EXPECT_FALSE(solved());
    for (int n = 1; n <= 7; ++n) tap(n);
    frame();
    EXPECT_EQ(w.count("Nar_Page2000B"), 1);
  }
}

}  // namespace
}  // namespace md
