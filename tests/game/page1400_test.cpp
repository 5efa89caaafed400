#include <gtest/gtest.h>

#include <algorithm>

#include "story_page_test.h"

namespace md {
namespace {

MemoryStore wearingShirt3() {
  MemoryStore s;
  s.set("My_CurrentLocation", 13);
  s.set("My_CurrentPage", 1400);
  s.set("My_ShirtCount", 3);
  s.set("My_ShirtSelection", 3);
  s.set("My_LostPoster", 0);
  return s;
}

// Each cloud's line and home.
struct Home {
  double x, y;
};
constexpr Home kHomes[] = {{355, 636}, {186, 465}, {660, 496}, {974, 622}, {702, 390}};

struct Clouds : test::StoryPageTest {
  Clouds() : StoryPageTest("Page1400", wearingShirt3()) {}
  void SetUp() override {
    StoryPageTest::SetUp();
    untilNarrationAEnds();
  }
  static std::string cloud(int n) { return "Cloud" + std::to_string(n); }
  static Home home(int n) { return kHomes[n - 1]; }
  bool dragging() { return w.rt.input().dragged() != nullptr; }
  // Pushes cloud N past an edge with the finger, then lifts the finger.
  void sendAway(int n, int direction) {
    const Point to{direction < 0 ? 60.0 : 1100.0, home(n).y};
    w.h.hold(cloud(n), to, 0.2);
    w.h.release(to);
    w.h.frame();
  }
};

TEST_F(Clouds, TheEntryDressesDorranWorriedAndTheCloudsWaitForNarrationA) {
  enter();
  EXPECT_EQ(w.store.get("My_CurrentPage"), 1400);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 3);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 6);
  w.h.hold("Cloud1", {60, 636}, 0.2);
  EXPECT_EQ(get("Cloud1", "x"), 355);
  EXPECT_EQ(get("Cloud1", "alpha"), 1);
  w.h.release({60, 636});
  w.h.frame();
  EXPECT_EQ(w.count("Woosh"), 0);
}

TEST_F(Clouds, PastAnEdgeACloudLeavesAtOnceWithTheFingerStillDown) {
  struct Case {
    int cloud;
    double fingerX;
    double drifts;  // where it drifts to; 0 when it stays
  };
  const Case cases[] = {
      {1, 144.9, -500}, {1, 145, 0}, {5, 970.1, 1670}, {5, 970, 0}, {2, 1000, 1670},
  };
  for (const Case& c : cases) {
    enter();
    untilNarrationAEnds();
    const std::string name = cloud(c.cloud);
    w.h.hold(name, {c.fingerX, home(c.cloud).y}, 0.25);
    w.h.frame();
    EXPECT_EQ(get(name, "y"), home(c.cloud).y) << name << " " << c.fingerX;  // on its line
    EXPECT_EQ(dragging(), c.drifts == 0) << name << " " << c.fingerX;
    EXPECT_EQ(w.count("Woosh"), c.drifts == 0 ? 0 : 1) << name << " " << c.fingerX;
    w.h.wait(1.1);
    if (c.drifts != 0) {
      EXPECT_EQ(get(name, "x"), c.drifts) << name;
      EXPECT_EQ(get(name, "alpha"), 0) << name;
    } else {
      EXPECT_EQ(get(name, "x"), c.fingerX) << name;  // held where the finger is
    }
    w.h.release({c.fingerX, home(c.cloud).y});
    w.h.frame();
    EXPECT_EQ(w.count("Fluff"), c.drifts == 0 ? 1 : 0) << name;  // a later release does nothing
    w.h.wait(0.6);
    EXPECT_EQ(get(name, "x"), c.drifts == 0 ? home(c.cloud).x : c.drifts) << name;
  }
}

TEST_F(Clouds, TheSpringHomeOvershootsPastAnEdgeWithoutSendingTheCloudAway) {
  struct Case {
    int cloud;
    Point pressAt;  // left of cloud 4's home, which lies past the right edge
    double releasedAt;
    bool pastLeft;  // which edge the overshoot crosses
  };
  for (const Case& c : {Case{2, {186, 465}, 900, true}, Case{4, {880, 640}, 800, false}}) {
    const std::string name = cloud(c.cloud);
    const Point to{c.releasedAt, c.pressAt.y};
    w.h.press(c.pressAt);
    w.h.frame();
    w.h.move(to);
    w.h.frame();
    w.h.release(to);
    double lowest = c.releasedAt, highest = c.releasedAt;
    for (int i = 0; i < 40; ++i) {
      w.h.frame();
      lowest = std::min(lowest, get(name, "x"));
      highest = std::max(highest, get(name, "x"));
    }
    EXPECT_TRUE(c.pastLeft ? lowest < 145 : highest > 970)
        << name << " " << lowest << " " << highest;
    EXPECT_EQ(get(name, "x"), home(c.cloud).x) << name;
    EXPECT_EQ(get(name, "alpha"), 1) << name;
    EXPECT_EQ(w.count("Woosh"), 0) << name;
    w.h.press(c.pressAt);  // settled: it answers again
    w.h.frame();
    w.h.release(c.pressAt);
    w.h.frame();
    EXPECT_EQ(w.count("Fluff"), 1) << name;
    w.h.wait(0.6);
  }
}

TEST_F(Clouds, CentreLockedCloudsJumpUnderTheFingerAndCloudThreeKeepsItsOffset) {
  w.h.press({600, 380});  // on the right half of cloud 5... its origin comes under the finger
  w.h.frame();
  EXPECT_EQ(get("Cloud5", "x"), 600);
  w.h.move({640, 300});
  w.h.frame();
  EXPECT_EQ(get("Cloud5", "x"), 640);
  EXPECT_EQ(get("Cloud5", "y"), 390);
  w.h.release({640, 300});
  w.h.wait(0.6);
  w.h.press({520, 520});  // cloud 3, held 140 left of its middle
  w.h.frame();
  EXPECT_EQ(get("Cloud3", "x"), 660);
  w.h.move({620, 520});
  w.h.frame();
  EXPECT_EQ(get("Cloud3", "x"), 760);  // only as far as the finger moved
  w.h.move({0, 520});
  w.h.frame();
  EXPECT_FALSE(dragging());  // 140 on from the finger, it has passed the left edge
  EXPECT_EQ(w.count("Woosh"), 1);
}

TEST_F(Clouds, CloudFourRestsBeyondTheRightEdge) {
  w.h.press({1000, 640});  // its origin comes to 1000, past the edge: it leaves at once
  w.h.frame();
  w.h.frame();
  EXPECT_FALSE(dragging());
  EXPECT_EQ(w.count("Woosh"), 1);
  w.h.wait(1.1);
  EXPECT_EQ(get("Cloud4", "x"), 1670);
  w.h.release({1000, 640});
  enter();
  untilNarrationAEnds();
  w.h.press({880, 640});  // further left it comes under the finger, and must be pushed again
  w.h.frame();
  w.h.frame();
  EXPECT_TRUE(dragging());
  EXPECT_EQ(get("Cloud4", "x"), 880);
  w.h.move({975, 640});
  w.h.frame();
  EXPECT_FALSE(dragging());
  EXPECT_EQ(w.count("Woosh"), 1);
}

TEST_F(Clouds, PartTwoStartsAsTheFifthCloudBeginsToFadeAndTheArrowLeadsToTheBoard) {
  sendAway(1, -1);
  sendAway(2, -1);
  sendAway(3, 1);
  sendAway(4, 1);
  w.h.wait(3);
  EXPECT_EQ(get("Text2", "alpha"), 0);  // four gone and one at home
  EXPECT_EQ(w.count("Nar_Page1400B"), 0);
  w.h.tap("Text1");  // the replay of A, the clouds still answering
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1400A"), 1);
  sendAway(5, 1);
  w.h.frame();
  EXPECT_GT(get("Cloud5", "alpha"), 0);  // still fading
  EXPECT_EQ(w.count("Nar_Page1400B"), 1);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  w.h.untilQuiet("Nar_Page1400B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w.h.tap("Text2");
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page1400B"), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Clouds, LeavingMidSkyAndComingBackStartsAfreshEitherWay) {
  sendAway(1, -1);
  w.h.tap("BackArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.wait(3);
  EXPECT_EQ(w.h.screen(), "MainMenu");
  w.h.tap("Title.PlayButton");
  w.h.untilScreen("Page1400", 4);
  w.h.frame();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(get(cloud(n), "x"), home(n).x) << n;
    EXPECT_EQ(get(cloud(n), "alpha"), 1) << n;
  }
  untilNarrationAEnds();
  sendAway(3, 1);
  w.h.hold("Cloud2", {400, 465}, 0.2);  // sent away with a cloud in hand
  w.h.deactivate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Exit");
  EXPECT_FALSE(dragging());
  w.h.activate();
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1400");
  for (int n : {2, 3}) {
    EXPECT_EQ(get(cloud(n), "x"), home(n).x) << n;
    EXPECT_EQ(get(cloud(n), "alpha"), 1) << n;
  }
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 6);
  EXPECT_EQ(w.count("Nar_Page1400A"), 1);
}

}  // namespace
}  // namespace md
