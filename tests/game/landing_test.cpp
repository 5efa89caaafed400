#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board/square_table.h"
#include "pages/page_table.h"
#include "story_world.h"

// Every square of the board that opens a story page, played as a child plays it: a spin from the
// square before, the landing (and its route), the page solved by touch, narration B, the next
// arrow, and the board again with Dorran on the square he landed on.

namespace md {
namespace {

using World = test::StoryWorld;

void untilNarrationAEnds(World& w, const std::string& page) {
  w.h.untilQuiet("Nar_" + page + "A", 10);
  w.h.frame();
}

// A touch carried through the points one frame each, the finger kept down.
void carry(World& w, const std::string& path, std::initializer_list<Point> points) {
  w.h.press(w.h.pointOn(path));
  w.h.frame();
  for (Point p : points) {
    w.h.move(p);
    w.h.frame();
  }
}
void letGo(World& w, Point at) {
  w.h.release(at);
  w.h.frame();
}
// Carries a lens tool a step a frame along a line until the page is solved, then lets go.
void sweepUntilFound(World& w, const std::string& page, const std::string& tool, Point from,
                     Point to) {
  w.h.press(w.h.pointOn(tool));
  w.h.frame();
  for (int i = 0; i <= 60 && !w.h.sounding("Nar_" + page + "B"); ++i) {
    w.h.move({from.x + (to.x - from.x) * i / 60, from.y + (to.y - from.y) * i / 60});
    w.h.frame();
  }
  letGo(w, to);
}

// Each page solved by touch from the end of its narration A; narration B then follows.
void solveBucket(World& w) { w.h.drag("Bucket", {684, 100}, 0.3); }
void solveBell(World& w) {
  w.h.tap("ArmOut");
  w.h.wait(1.6);
}
void solvePond(World& w) {
  w.h.drag("Penny1", {560, 640}, 0.3);
  w.h.frame();
  w.h.drag("Penny2", {380, 500}, 0.3);
  w.h.frame();
}
void solveBoxes(World& w) {
  for (const char* box : {"Box1", "Box2", "Box3"}) {  // the fox is under the last one lifted
    const Point from = w.h.pointOn(box);
    w.h.drag(box, {from.x, from.y - 300}, 0.3);
    w.h.wait(1.2);
  }
}
void solveCement(World& w) {  // one stroke over all six prints
  carry(w, "Trowel", {{250, 520}, {420, 520}, {560, 520}, {700, 520}, {800, 520}, {848, 442}});
  w.h.wait(0.6);
  letGo(w, {848, 442});
}
void solveToyShop(World& w) {
  w.h.tap("Rocket");
  w.h.wait(4);
}
void solveCans(World& w) {
  w.h.drag("Lid2", {700, 450}, 0.3);
  w.h.wait(0.9);
}
void solvePoster(World& w) {
  w.h.drag("PosterA", {846, 388}, 0.2);
  w.h.wait(1.1);
  for (int n : {3, 2, 4, 1}) {
    w.h.drag("NailA" + std::to_string(n), {700 + 40.0 * n, 300}, 0.2);
    w.h.wait(0.6);
  }
  w.h.wait(0.8);
}
void solveClouds(World& w) {
  const Point aways[] = {{60, 636}, {60, 465}, {1100, 496}, {1100, 622}, {1100, 390}};
  for (int n = 1; n <= 5; ++n) {
    w.h.hold("Cloud" + std::to_string(n), aways[n - 1], 0.2);
    letGo(w, aways[n - 1]);
  }
}
void solveSpyglass(World& w) {
  sweepUntilFound(w, "Page1600", "Spyglass", {500, 600}, {1100, 600});
}
void solveButterflies(World& w) {
  for (int n = 1; n <= 6; ++n) {
    w.h.tap("Butterfly" + std::to_string(n));
    w.h.frame();
  }
  w.h.wait(3.1);
}
void solveApples(World& w) {
  w.h.drag("Apple2", {790, 400}, 0.3);
  w.h.wait(1.2);
}
void solveRocks(World& w) {
  w.h.drag("Rock2", {600, 300}, 0.3);
  w.h.wait(1.3);
}
void solveCattails(World& w) {
  for (int n = 1; n <= 8; ++n) {
    w.h.tap("Cattail" + std::to_string(n) + ".PlayMe");
    w.h.frame();
  }
}
void solveFlashlight(World& w) {
  sweepUntilFound(w, "Page2100", "Flashlight", {900, 690}, {100, 690});
}
void solveSpiders(World& w) {
  for (const char* spider : {"Spider1", "Spider2", "Spider3"}) {
    const Point body = w.h.object(spider).localToCanvas({0, 400});  // where a child taps it
    w.h.press(body);
    w.h.frame();
    letGo(w, body);
  }
  w.h.wait(1.7);
}
void solveThorns(World& w) {
  const double aways[] = {40, 40, 1100, 1100, 1100};
  for (int n = 1; n <= 5; ++n) {
    const std::string bush = "Thorns" + std::to_string(n);
    const Point to{aways[n - 1], w.h.get(bush, "y")};
    w.h.hold(bush, to, 0.3);
    letGo(w, to);
    w.h.wait(1);
  }
}
void solveBoards(World& w) {
  for (const char* board : {"Board1", "Board2"}) {
    w.h.drag(board, {728, 470}, 0.3);
    w.h.wait(0.7);
  }
}
void solveUmbrella(World& w) {  // into Dorran's hand
  carry(w, "UmbrellaDown", {{480, 600}});
  w.h.wait(0.3);
  w.h.move({420, 600});
  w.h.frame();
  letGo(w, {420, 600});
  w.h.untilQuiet("UmbrellaOpen", 3);
}
void solveNuts(World& w) {
  w.h.drag("Nut2", {490, 328}, 0.3);
  w.h.frame();
}

struct Solver {
  const char* page;
  void (*solve)(World&);
};
constexpr Solver kSolvers[] = {
    {"Page100", solveBucket},    {"Page400", solveBell},         {"Page500", solvePond},
    {"Page700", solveBoxes},     {"Page800", solveCement},       {"Page1000", solveToyShop},
    {"Page1100", solveCans},     {"Page1200", solvePoster},      {"Page1400", solveClouds},
    {"Page1600", solveSpyglass}, {"Page1700", solveButterflies}, {"Page1800", solveApples},
    {"Page1900", solveRocks},    {"Page2000", solveCattails},    {"Page2100", solveFlashlight},
    {"Page2200", solveSpiders},  {"Page2300", solveThorns},      {"Page2400", solveBoards},
    {"Page2600", solveUmbrella}, {"Page2800", solveNuts},
};

const Solver* solverOf(const std::string& page) {
  for (const Solver& s : kSolvers) {
    if (page == s.page) return &s;
  }
  return nullptr;
}

struct Landing {
  int square;  // landed on
  int from;
  int spin;
  int page;    // the page that opens
  int endsOn;  // the square he rests on once the route is over
};
const Landing kLandings[] = {
    {1, 0, 1, 100, 1},     {2, 1, 1, 500, 5},                           // the wagon
    {4, 3, 1, 400, 4},     {5, 4, 1, 500, 5},     {6, 5, 1, 1100, 11},  // the alley
    {7, 6, 1, 700, 7},     {8, 7, 1, 800, 8},     {9, 8, 1, 800, 8},    // the tractor
    {10, 8, 2, 1000, 10},  {11, 10, 1, 1100, 11}, {12, 11, 1, 1200, 12}, {14, 13, 1, 1400, 14},
    {15, 14, 1, 400, 4},  // the broken bridge
    {16, 15, 1, 1600, 16}, {17, 16, 1, 1700, 17}, {18, 17, 1, 1800, 18}, {19, 18, 1, 1900, 19},
    {20, 19, 1, 2000, 20}, {21, 20, 1, 2100, 21}, {22, 21, 1, 2200, 22}, {23, 22, 1, 2300, 23},
    {24, 23, 1, 2400, 24}, {25, 24, 1, 1800, 18},                         // the log slide
    {26, 24, 2, 2600, 26}, {28, 27, 1, 2800, 28}, {29, 28, 1, 2800, 28},  // the skateboard
};

void PrintTo(const Landing& l, std::ostream* os) {
  *os << "spin " << l.spin << " from square " << l.from << " onto " << l.square;
}

bool isStoryPage(int code) { return code >= 100 && code <= 2800; }

MemoryStore onSquare(int square) {
  MemoryStore s;
  s.set("My_CurrentLocation", square);
  s.set("My_CurrentPage", 1);
  s.set("My_ShirtCount", 1);
  s.set("My_ShirtSelection", 1);
  s.set("My_LostPoster", 0);
  return s;
}

struct EveryLanding : ::testing::TestWithParam<Landing> {};

TEST_P(EveryLanding, OpensItsPageWhichSolvesByTouchAndLeadsBackToTheBoard) {
  const Landing& c = GetParam();
  const std::string page = "Page" + std::to_string(c.page);
  const Solver* solver = solverOf(page);
  ASSERT_NE(solver, nullptr) << page;
  World w(onSquare(c.from));
  w.toMainMenu();
  w.game.sounds().KillMusic();  // as Play's fade would have by now
  w.game.state().My_FirstRun = 0;
  w.game.router().show("Page1");
  w.h.frame();

  w.h.tap("Activate");
  w.h.wait(0.6);
  w.h.queueRandom((c.spin - 0.5) / 7);  // floor(r * 7) + 1 = spin
  w.h.swipe("SpinnerSwipe", 1);
  w.h.untilScreen(page, 40);
  EXPECT_EQ(w.store.get("My_CurrentPage"), c.page);
  EXPECT_EQ(w.store.get("My_CurrentLocation"), c.endsOn);

  untilNarrationAEnds(w, page);
  solver->solve(w);
  const std::string narrationB = "Nar_" + page + "B";
  for (int i = 0; i < 3 * 60 && !w.h.sounding(narrationB); ++i) w.h.frame();
  ASSERT_TRUE(w.h.sounding(narrationB)) << "the page is not solved";
  w.h.wait(0.6);
  EXPECT_EQ(w.h.get("Text2", "alpha"), 1);
  w.h.untilQuiet(narrationB, 10);
  w.h.wait(1.1);
  EXPECT_EQ(w.h.get("NextArrow", "y"), 685);
  w.h.tap("NextArrow");
  w.h.frame();

  EXPECT_EQ(w.h.screen(), "Page1");
  const Point rest = *findSquare(c.endsOn)->rest;
  EXPECT_EQ(w.h.get("MapBoy", "x"), rest.x);
  EXPECT_EQ(w.h.get("MapBoy", "y"), rest.y);
  EXPECT_EQ(w.store.get("My_CurrentLocation"), c.endsOn);
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1);
}

INSTANTIATE_TEST_SUITE_P(Board, EveryLanding, ::testing::ValuesIn(kLandings),
                         [](const ::testing::TestParamInfo<Landing>& info) {
                           return "Square" + std::to_string(info.param.square);
                         });

// The table above misses no square: every landing that leads to a story page has its row, with
// the page and the resting square that the board's own table gives.
TEST(EveryLandingTable, HoldsEverySquareThatOpensAStoryPage) {
  for (int n = 0; n <= kLastSquare; ++n) {
    const Square& sq = *findSquare(n);
    const Landing* row = nullptr;
    for (const Landing& l : kLandings) row = l.square == n ? &l : row;
    ASSERT_EQ(row != nullptr, isStoryPage(sq.landingPage)) << n;
    if (!row) continue;
    EXPECT_EQ(row->page, sq.landingPage) << n;
    EXPECT_EQ(row->from + row->spin, n) << n;
    // The alley and the bridge store their own square first; their shortcut stores the end.
    if (sq.route != Route::Alley && sq.route != Route::Bridge) {
      EXPECT_EQ(row->endsOn, sq.landingLocation) << n;
    }
    EXPECT_NE(solverOf("Page" + std::to_string(row->page)), nullptr) << n;
  }
}

// Every code of the page table opens its own screen; the main menu stands in only for a code
// outside it.
TEST(JumpToPage, EachPageCodeOpensItsOwnScreenAndOnlyAnUnknownOneShowsTheMainMenu) {
  World w;
  w.toMainMenu();
  const std::pair<int, const char*> known[] = {
      {0, "Page5"},       {1, "Page1"},       {2, "Page2"},       {5, "Page5"},
      {6, "Page6"},       {7, "Page7"},       {100, "Page100"},   {400, "Page400"},
      {500, "Page500"},   {700, "Page700"},   {800, "Page800"},   {1000, "Page1000"},
      {1100, "Page1100"}, {1200, "Page1200"}, {1400, "Page1400"}, {1600, "Page1600"},
      {1700, "Page1700"}, {1800, "Page1800"}, {1900, "Page1900"}, {2000, "Page2000"},
      {2100, "Page2100"}, {2200, "Page2200"}, {2300, "Page2300"}, {2400, "Page2400"},
      {2600, "Page2600"}, {2800, "Page2800"}, {3000, "Page3000"}, {3100, "Page3100"},
      {3200, "Page3200"},
  };
  for (const auto& [code, label] : known) {
    w.game.router().show("MainMenu");
    w.h.frame();
    w.store.set("My_CurrentPage", code);
    w.game.JumpToPage();
    w.h.frame();
    EXPECT_EQ(w.h.screen(), label) << code;
    if (code >= 100) {
      EXPECT_EQ(pageInfo(label).code, code) << label;
    }
  }
  for (int code : {-1, 3, 300, 2500, 2700, 3300, 99999}) {
    w.game.router().show("Page1");
    w.h.frame();
    w.store.set("My_CurrentPage", code);
    w.game.JumpToPage();
    w.h.frame();
    EXPECT_EQ(w.h.screen(), "MainMenu") << code;
  }
}

}  // namespace
}  // namespace md
