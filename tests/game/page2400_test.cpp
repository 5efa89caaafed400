#include <gtest/gtest.h>

#include "story_page_test.h"

namespace md {
namespace {

constexpr Point kGap{728, 470};  // on the zone, between the two places
struct Place {
  Point home;
  double homeRotation;
  Point place;
};
const Place kPlaces[] = {{{243, 623}, -41, {649, 454}}, {{175, 625}, -62, {806, 488}}};

struct Boards : test::StoryPageTest {
  Boards() : StoryPageTest("Page2400") {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string board(int n) { return "Board" + std::to_string(n); }
  void carry(int n, Point to, double seconds = 0.3) {
    w.h.drag(board(n), to, seconds);
    w.h.frame();
  }
  // Laid on the zone and come to rest in its place.
  void lay(int n) {
    carry(n, kGap);
    w.h.wait(0.6);
  }
  bool at(int n, Point p) { return get(board(n), "x") == p.x && get(board(n), "y") == p.y; }
  int index(const char* path) { return static_cast<int>(get(path, "index")); }
  int topIndex() { return static_cast<int>(w.h.object("Page2400").childCount()) - 1; }
};

TEST_F(Boards, NeitherBoardMovesBeforeNarrationAEnds) {
  enter();
  carry(1, kGap);
  EXPECT_TRUE(at(1, kPlaces[0].home));
  EXPECT_EQ(get("Board1", "rotation"), -41);
  EXPECT_EQ(w.count("WoodHard"), 0);
}

TEST_F(Boards, AHeldBoardStandsUpAndOnlyItLiesAboveTheZoneWhichLiesAboveTheLaidBoard) {
  lay(1);
  w.h.hold("Board2", {500, 400}, 0.2);
  EXPECT_EQ(index("Board2"), topIndex());
  EXPECT_EQ(index("DropZone"), topIndex() - 1);
  EXPECT_LT(index("Board1"), index("DropZone"));
  EXPECT_GT(get("Board2", "rotation"), -62);
  w.h.wait(0.4);
  EXPECT_EQ(get("Board2", "rotation"), 0);
  EXPECT_EQ(get("Board2", "x"), 500);
  w.h.release({500, 400});
  w.h.frame();
}

TEST_F(Boards, ABoardLetGoOnTheZoneBouncesIntoItsOwnPlaceAndStaysThere) {
  for (int n : {2, 1}) {
    const Place& p = kPlaces[n - 1];
    carry(n, n == 2 ? Point{660, 420} : Point{820, 520});  // over the other's gap: still its own
    EXPECT_EQ(w.count("WoodHard"), 1) << n;
    w.h.wait(0.6);
    EXPECT_TRUE(at(n, p.place)) << n;
    EXPECT_EQ(get(board(n), "rotation"), 0) << n;
    w.h.press(w.h.pointOn(board(n)));
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << n;  // never taken again
    w.h.release(w.h.pointOn(board(n)));
    w.h.frame();
  }
}

TEST_F(Boards, AMissSwingsBackToItsSlantedHomeAndIsTakenOnlyOnceHome) {
  struct Case {
    int board;
    Point at;
  };
  const Case cases[] = {{1, {420, 660}}, {2, {1000, 300}}, {1, {520, 470}}};
  for (const Case& c : cases) {
    const Place& p = kPlaces[c.board - 1];
    carry(c.board, c.at, 0.6);
    EXPECT_EQ(w.count("WoodSoft"), 1) << c.at.x;
    EXPECT_EQ(w.count("WoodHard"), 0) << c.at.x;
    w.h.wait(0.4);
    w.h.press(w.h.pointOn(board(c.board)));  // on its way home: not taken
    w.h.frame();
    EXPECT_EQ(w.rt.input().dragged(), nullptr) << c.at.x;
    w.h.release(w.h.pointOn(board(c.board)));
    w.h.wait(0.6);
    EXPECT_TRUE(at(c.board, p.home)) << c.at.x;
    EXPECT_EQ(get(board(c.board), "rotation"), p.homeRotation) << c.at.x;
    w.h.wait(0.5);
  }
  lay(1);
  EXPECT_TRUE(at(1, kPlaces[0].place));
}

TEST_F(Boards, TheFenceIsMendedOnTheFrameTheSecondBoardComesToRestInEitherOrder) {
  const int orders[][2] = {{1, 2}, {2, 1}};
  for (const auto& order : orders) {
    lay(order[0]);
    EXPECT_EQ(w.count("Nar_Page2400B"), 0);
    const int last = order[1];
    // Held still over its very place, it is not laid yet.
    w.h.hold(board(last), kPlaces[last - 1].place, 0.6);
    w.h.wait(0.3);
    EXPECT_EQ(w.count("Nar_Page2400B"), 0);
    w.h.move(kGap);
    w.h.frame();
    w.h.release(kGap);
    w.h.frame();
    int frames = 0;
    while (!at(last, kPlaces[last - 1].place) && frames < 60) {
      EXPECT_EQ(w.count("Nar_Page2400B"), 0) << frames;
      w.h.frame();
      ++frames;
    }
    EXPECT_EQ(frames, 30);  // the half-second bounce
    EXPECT_EQ(w.count("Nar_Page2400B"), 1);
    w.h.untilQuiet("Nar_Page2400B", 5);
    w.h.wait(1.1);
    EXPECT_EQ(get("Text2", "alpha"), 1);
    EXPECT_EQ(get("NextArrow", "y"), 685);
    w.h.tap("Text2");  // narration B read again
    w.h.frame();
    EXPECT_EQ(w.count("Nar_Page2400B"), 1);
    w.h.tap("NextArrow");
    w.h.frame();
    EXPECT_EQ(w.h.screen(), "Page1");
    enter();
    untilNarrationAEnds();
  }
}

TEST_F(Boards, TheBackArrowWhileTheSecondBoardBouncesIntoPlaceEndsTheVisitUnsolved) {
  lay(1);
  carry(2, kGap);
  w.h.wait(0.2);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.count("Nar_Page2400B"), 0);
}

TEST_F(Boards, AReturnFromTheBackgroundStartsThePageAfresh) {
  lay(1);
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page2400");
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2400);
  EXPECT_TRUE(at(1, kPlaces[0].home));
  EXPECT_EQ(get("Board1", "rotation"), -41);
  EXPECT_EQ(w.count("Nar_Page2400A"), 1);
  untilNarrationAEnds();
  lay(2);
  EXPECT_EQ(w.count("Nar_Page2400B"), 0);  // one board of this visit is not enough
}

}  // namespace
}  // namespace md
