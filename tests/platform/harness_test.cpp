#include "platform/harness/harness.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/runtime/visit.h"
#include "platform/scene/text_object.h"
#include "platform/store/memory_store.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// A program of one screen: a ring-shaped button whose centre is a hole, a drag item, a swipe
// pad, and a shared control above the screen.
struct Toy : Program {
  test::World w;
  MemoryStore store;
  Clip& ring;
  Clip& item;
  Clip& pad;
  Clip& arrow;
  Visit<Toy> visit{w.rt, this};
  std::string label = "Toy";
  int presses = 0;
  int itemPresses = 0;
  Point itemPressedAt;
  int releases = 0;
  int swipe = 99;

  Toy()
      : ring(add(w.screen(), ringClip(), 100, 100)),
        item(add(w.screen(), box("Item", 80, 80), 500, 500)),
        pad(add(w.screen(), box("Pad", 300, 200), 700, 100)),
        arrow(add(w.rt.stage().controlsLayer(), box("NextArrow", 120, 80), 1000, 685)) {
    add(item, box("Handle", 10, 10), 30, 30);
    visit.onPress(ring, &Toy::Pressed);
    visit.onPress(item, &Toy::ItemPressed);
    visit.onRelease(&Toy::Released);
    visit.onSwipe(pad, &Toy::Swiped);
    store.set("My_CurrentPage", 100);
  }
  static std::unique_ptr<Clip> ringClip() {
    auto c = std::make_unique<Clip>("Ring");
    c->addFrame(Drawing::fromSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 200'>"
        "<path fill-rule='evenodd' d='M0 0H200V200H0Z M20 20V180H180V20Z' fill='#36c'/></svg>",
        "ring"));
    return c;
  }
  void Pressed() { ++presses; }
  void ItemPressed() {
    ++itemPresses;
    itemPressedAt = w.rt.input().pointer();
    visit.startDrag(item, true);
  }
  void Released() {
    ++releases;
    visit.stopDrag();
  }
  void Swiped(int d) { swipe = d; }
  std::string screenLabel() const override { return label; }
  std::optional<double> value(std::string_view name) const override {
    if (name == "My_Presses") return presses;
    return std::nullopt;
  }
};

struct Scripts : ::testing::Test {
  Toy toy;
  Harness h{toy.w.rt, toy.store, toy};
  std::string run(const std::string& script, bool* ok = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    bool all = true;
    for (std::string line; std::getline(in, line);) all = h.execute(line, out) && all;
    if (ok) *ok = all;
    return out.str();
  }
};

TEST(HarnessNumbers, PrintWithAtMostThreeDecimals) {
  const std::pair<double, const char*> cases[] = {
      {684, "684"},   {537.5, "537.5"}, {-1.0 / 3, "-0.333"}, {2.0 / 3, "0.667"},
      {-0.0001, "0"}, {1e-12, "0"},     {1080, "1080"},       {-97.25, "-97.25"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(Harness::formatNumber(v), text) << v;
}

TEST_F(Scripts, TouchesLandOnTheArtOfThePath) {
  // The ring's centre is its hole: the touch goes to a point of its art instead.
  const Point p = h.pointOn("Ring");
  EXPECT_NE(toy.w.rt.stage().pressTargetAt(p), nullptr);
  EXPECT_EQ(toy.w.rt.stage().pressTargetAt(p), &toy.ring);
  EXPECT_EQ(run("tap Ring\nwait 0.1\nvar My_Presses\n"), "1\n");
  EXPECT_EQ(toy.releases, 1);
}

TEST_F(Scripts, DragMovesOneStepAFrameAndReleasesAtTheEnd) {
  h.hold("Item", {200, 300}, 0.5);
  EXPECT_DOUBLE_EQ(toy.item.x(), 200);  // centre-locked, on the finger
  EXPECT_EQ(toy.releases, 0);
  h.release({200, 300});
  h.frame();
  EXPECT_EQ(toy.releases, 1);
  h.drag("Item", {100, 600}, 0.25);
  EXPECT_EQ(toy.releases, 1);  // the release is delivered at the next frame
  h.frame();
  EXPECT_EQ(toy.releases, 2);
  EXPECT_DOUBLE_EQ(toy.item.x(), 100);
  EXPECT_DOUBLE_EQ(toy.item.y(), 600);
}

TEST_F(Scripts, SwipesAreRecognisedByThePlatform) {
  for (int d : {1, -1, 0}) {
    h.swipe("Pad", d);
    h.frame();
    EXPECT_EQ(toy.swipe, d);
  }
}

TEST_F(Scripts, QueriesPrintOneLineEach) {
  toy.w.audio.play(toy.w.audio.createSound("Song"), kLoopForever, 0.5);
  toy.w.audio.play(toy.w.audio.createSound("Blip"));
  const std::string out =
      run("# a comment\n"
          "\n"
          "screen\n"
          "get Ring x\n"
          "get Item.Handle y\n"
          "get NextArrow y\n"
          "get NextArrow index\n"
          "get Ring visible\n"
          "get Ring frame\n"
          "store My_CurrentPage\n"
          "store My_ShirtCount\n"
          "playing\n"
          "wait 1\n"
          "playing\n");
  EXPECT_EQ(out, "Toy\n100\n30\n685\n0\n1\n1\n100\nnone\nSong:0.50 Blip:1.00\nSong:0.50\n");
}

TEST_F(Scripts, TheWordLitInATextIsAProperty) {
  auto words = std::make_unique<TextObject>("Words");
  words->setText("Here we go.");
  TextObject& text = add(toy.w.screen(), std::move(words), 100, 600);
  EXPECT_EQ(run("get Words word\n"), "0\n");
  text.setLitWord(2);
  EXPECT_EQ(run("get Words word\n"), "2\n");
  bool ok = true;
  EXPECT_EQ(run("get Ring word\n", &ok), "error: Ring is not a text and has no words\n");
  EXPECT_FALSE(ok);
}

TEST_F(Scripts, FaultsPrintOneErrorLineAndTheRunGoesOn) {
  struct Case {
    const char* line;
    const char* mentions;
  };
  const Case cases[] = {
      {"get Nobody x", "no object Nobody"},
      {"get Ring colour", "unknown property"},
      {"tap Item.Nose", "no object"},
      {"wait soon", "not a number"},
      {"fly away", "unknown command"},
      {"var My_Nothing", "no run-time value"},
      {"swipe Pad 2", "1, -1 or 0"},
      {"random 1.5", "[0, 1)"},
      {"until screen MainMenu 0.5", "not shown within 0.5 s"},
      {"get Ring", "wrong number"},
      {"shot /tmp/x.png", "no renderer"},
      {"wait 71582789", "a time must be"},
      {"wait 1e9", "not a number: 1e9"},
      {"wait 0x10", "not a number: 0x10"},
      {"wait inf", "not a number"},
      {"wait -1", "a time must be"},
      {"swipe Pad 1e20", "not a number"},
      {"swipe Pad 100000000000000000000", "1, -1 or 0"},
      {"press 5 2000000", "within"},
      {"tap Ring.", "single dots"},
      {"tap .Ring", "single dots"},
      {"get Item..Handle x", "single dots"},
      {"until quiet Chimez 1", "no sound Chimez"},
      {"random .5", "not a number"},
  };
  for (const Case& c : cases) {
    bool ok = true;
    const std::string out = run(c.line, &ok);
    EXPECT_FALSE(ok) << c.line;
    EXPECT_EQ(out.rfind("error: ", 0), 0u) << c.line << " -> " << out;
    EXPECT_NE(out.find(c.mentions), std::string::npos) << c.line << " -> " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.line;
  }
  bool ok = false;
  EXPECT_EQ(run("screen", &ok), "Toy\n");
  EXPECT_TRUE(ok);
}

TEST_F(Scripts, NumbersArePlainDecimalsAndARefusedWaitRunsNoFrame) {
  const auto before = toy.w.rt.frames();
  bool ok = true;
  run("wait 71582789\nwait 1e9\nwait 0x10\n", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(toy.w.rt.frames(), before);
  EXPECT_EQ(run("wait 0.5\nwait 2\nwait 0\npress -3.25 10\nrelease 1151.5 0\n", &ok), "");
  EXPECT_TRUE(ok);
  EXPECT_EQ(toy.w.rt.frames(), before + 150);
}

TEST_F(Scripts, ErrorLinesShowControlBytesEscaped) {
  const std::string out =
      run(std::string("get No\x01"
                      "body\x1b[2J x\n"));
  EXPECT_EQ(out, "error: no object No\\x01body\\x1b[2J on screen Toy\n");
}

TEST_F(Scripts, WaitsUntilASoundIsQuiet) {
  toy.w.audio.play(toy.w.audio.createSound("Chimes"));
  const auto before = toy.w.rt.frames();
  EXPECT_EQ(run("until quiet Chimes 3\n"), "");
  EXPECT_NEAR(static_cast<double>(toy.w.rt.frames() - before), 90, 1);
  toy.w.audio.play(toy.w.audio.createSound("Song"), kLoopForever);
  EXPECT_EQ(run("until quiet Song 1\n").rfind("error: ", 0), 0u);
}

TEST_F(Scripts, HiddenObjectsCannotBeTouched) {
  toy.ring.setVisible(false);
  EXPECT_NE(run("tap Ring\n").find("hidden"), std::string::npos);
}

// A finger reaches only the screen: art wholly off it cannot be touched, art partly off it is
// touched on its part that shows.
TEST_F(Scripts, TouchesReachOnlyArtOnTheCanvas) {
  for (const char* line : {"tap Item", "drag Item 10 10", "hold Item 10 10", "swipe Item 1"}) {
    toy.item.setPosition({1200, 300});  // wholly past the right edge
    bool ok = true;
    EXPECT_EQ(run(line, &ok), "error: Item is off the canvas\n") << line;
    EXPECT_FALSE(ok);
    EXPECT_EQ(toy.w.rt.input().dragged(), nullptr) << line;  // nothing was pressed
  }
  toy.item.setPosition({1112, 300});  // half of it on the screen
  EXPECT_EQ(run("tap Item"), "");
  EXPECT_EQ(toy.w.rt.input().pointer().x, 1132);  // the middle of the half that shows
}

// A finger touches what it sees: art above the object that takes presses is not pierced. The
// item (80 x 80 at 500, 500) under a card laid over parts of it, for each kind of touch.
TEST(HarnessTouches, LandOnlyWhereTheArtIsTopmost) {
  struct Case {
    const char* what;
    Rect card;
    bool cardTakesInput;
    std::optional<Point> pressedAt;  // where the item is pressed; none: it cannot be touched
  };
  const Case cases[] = {
      {"beside it", {600, 600, 50, 50}, true, Point{540, 540}},
      {"over its right three quarters", {520, 500, 60, 80}, true, Point{518.182, 540}},
      {"over all of it", {490, 490, 100, 100}, true, std::nullopt},
      {"over all of it, letting presses through", {490, 490, 100, 100}, false, Point{540, 540}},
  };
  for (const char* line : {"tap Item", "drag Item 10 10", "hold Item 10 10", "swipe Item 1"}) {
    for (const Case& c : cases) {
      const std::string where = std::string(line) + ", a card " + c.what;
      Toy toy;
      Harness h{toy.w.rt, toy.store, toy};
      add(toy.w.screen(), box("Card", c.card.width, c.card.height), c.card.x, c.card.y)
          .setInputEnabled(c.cardTakesInput);
      std::ostringstream out;
      const bool ok = h.execute(line, out);
      h.frame();
      if (c.pressedAt) {
        EXPECT_TRUE(ok) << where << ": " << out.str();
        ASSERT_EQ(toy.itemPresses, 1) << where;
        EXPECT_NEAR(toy.itemPressedAt.x, c.pressedAt->x, 0.001) << where;
        EXPECT_NEAR(toy.itemPressedAt.y, c.pressedAt->y, 0.001) << where;
      } else {
        EXPECT_FALSE(ok) << where;
        EXPECT_EQ(out.str(), "error: Item is covered by Card\n") << where;
        EXPECT_EQ(toy.w.rt.frames(), 1u) << where;  // nothing was touched, no time went by
        EXPECT_EQ(toy.releases, 0) << where;
      }
    }
  }
}

TEST_F(Scripts, BoundsPrintInCanvasUnits) {
  toy.item.setScale(1.5);
  EXPECT_EQ(run("bounds Item\nbounds Ring\nbounds Item.Handle\n"),
            "500 500 120 120\n100 100 200 200\n545 545 15 15\n");
  toy.ring.setVisible(false);
  EXPECT_EQ(run("bounds Ring").rfind("error: Ring is hidden", 0), 0u);
}

}  // namespace
}  // namespace md
