#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

using test::StoryWorld;

MemoryStore atPresent(int count, int selection = 1) {
  MemoryStore s;
  s.set("My_CurrentLocation", 3);
  s.set("My_CurrentPage", 2);
  s.set("My_ShirtCount", count);
  s.set("My_ShirtSelection", selection);
  s.set("My_LostPoster", 0);
  return s;
}

struct Present : ::testing::Test {
  std::unique_ptr<StoryWorld> w;
  void open(int count, int selection = 1) {
    w = std::make_unique<StoryWorld>(atPresent(count, selection));
    w->toMainMenu();
    w->game.router().show("Page2");
    w->h.frame();
  }
  double get(const std::string& path, const char* prop) { return w->h.get(path, prop); }
  std::int64_t stored(const char* key) { return w->store.get(key).value_or(-99); }
  void untilRibbonWaits() { w->h.untilQuiet("Nar_Page2A", 5); }
  void pullRibbon() {
    w->h.tap("Ribbon");
    w->h.frame();
  }
};

TEST_F(Present, TheEntryStoresItsCodeAndNarratesWithoutMusic) {
  open(1);
  EXPECT_EQ(w->h.screen(), "Page2");
  EXPECT_EQ(stored("My_CurrentPage"), 2);
  EXPECT_EQ(w->h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w->count("Nar_Page2A"), 1);
  EXPECT_EQ(get("NextArrow", "y"), 854);
  EXPECT_EQ(get("BackArrow", "visible"), 1);
  EXPECT_EQ(get("Shirt", "frame"), 1);
}

TEST_F(Present, EachPresentWinsTheNextShirtUpToThirty) {
  for (int count : {1, 29}) {
    open(count, 1);
    untilRibbonWaits();
    pullRibbon();
    EXPECT_EQ(get("Ribbon", "visible"), 0) << count;
    EXPECT_EQ(w->count("PosterSound"), 1) << count;
    EXPECT_EQ(get("Shirt", "frame"), count + 1) << count;
    EXPECT_EQ(stored("My_ShirtCount"), count + 1) << count;
    EXPECT_EQ(stored("My_ShirtSelection"), count + 1) << count;
    EXPECT_EQ(w->trace.str(), "My_ShirtCount increased \n") << count;
    EXPECT_EQ(stored("My_CurrentPage"), 2) << count;  // still opening
  }
}

TEST_F(Present, OnceAllAreWonItShowsOneAtRandomAndWinsNothing) {
  const std::pair<double, int> cases[] = {{0.0, 1}, {0.5, 16}, {0.999, 30}};
  for (const auto& [r, shirt] : cases) {
    open(30, 4);
    untilRibbonWaits();
    w->h.queueRandom(r);
    pullRibbon();
    EXPECT_EQ(get("Shirt", "frame"), shirt) << r;
    EXPECT_EQ(stored("My_ShirtSelection"), shirt) << r;
    EXPECT_EQ(stored("My_ShirtCount"), 30) << r;
    EXPECT_EQ(w->trace.str(), "") << r;
  }
}

TEST_F(Present, TheLidFliesTheShirtRisesThenComesToTheFrontAndTheBoardIsNext) {
  open(1);
  untilRibbonWaits();
  pullRibbon();
  w->h.wait(0.76);
  EXPECT_EQ(stored("My_CurrentPage"), 1);  // the award is done
  const DisplayObject& shirt = w->h.object("Shirt");
  EXPECT_EQ(get("Shirt", "index"), shirt.parent()->childCount() - 1);
  w->h.wait(0.5);
  EXPECT_EQ(get("Shirt", "x"), 769);
  EXPECT_EQ(get("Shirt", "y"), 384);
  EXPECT_EQ(get("Shirt", "scaleX"), 1);
  EXPECT_EQ(get("Shirt", "scaleY"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(w->count("Nar_Page2B"), 1);
  w->h.wait(1);
  EXPECT_EQ(get("Top", "y"), -195);
  w->h.untilQuiet("Nar_Page2B", 3);
  w->h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  w->h.tap("NextArrow");
  w->h.frame();
  EXPECT_EQ(w->h.screen(), "Page1");
  EXPECT_EQ(get("MapBoy.MyShirt", "frame"), 2);  // he wears the new shirt
}

TEST_F(Present, TheRibbonWaitsForTheNarrationAndComesOffOnce) {
  open(1);
  pullRibbon();
  EXPECT_EQ(get("Ribbon", "visible"), 1);
  EXPECT_EQ(stored("My_ShirtCount"), 1);
  untilRibbonWaits();
  const Point bow = w->h.pointOn("Ribbon");
  for (int press = 0; press < 2; ++press) {
    w->h.press(bow);
    w->h.frame();
    w->h.release(bow);
    w->h.wait(0.1);
  }
  EXPECT_EQ(stored("My_ShirtCount"), 2);
  EXPECT_EQ(w->count("PosterSound"), 1);
  EXPECT_EQ(w->trace.str(), "My_ShirtCount increased \n");
}

TEST_F(Present, LeavingBeforeDuringAndAfterTheOpening) {
  struct Case {
    const char* when;
    double afterPull;  // seconds after the ribbon; negative: before the pull
    int page;
    int count;
  };
  const Case cases[] = {{"before", -1, 2, 1}, {"during", 0.3, 2, 2}, {"after", 1, 1, 2}};
  for (const Case& c : cases) {
    open(1);
    untilRibbonWaits();
    if (c.afterPull >= 0) {
      pullRibbon();
      w->h.wait(c.afterPull);
    }
    w->h.tap("BackArrow");
    w->h.frame();
    EXPECT_EQ(w->h.screen(), "MainMenu") << c.when;
    EXPECT_EQ(stored("My_CurrentPage"), c.page) << c.when;
    EXPECT_EQ(stored("My_ShirtCount"), c.count) << c.when;
    // Play resumes through the find-place screen at the page stored.
    w->h.tap("Title.PlayButton");
    w->h.untilScreen(c.page == 2 ? "Page2" : "Page1", 4);
    w->h.frame();
    EXPECT_EQ(w->h.screen(), c.page == 2 ? "Page2" : "Page1") << c.when;
    if (c.page == 2) {
      EXPECT_EQ(get("Ribbon", "visible"), 1) << c.when;  // closed again, a new shirt inside
      untilRibbonWaits();
      pullRibbon();
      EXPECT_EQ(stored("My_ShirtCount"), c.count + 1) << c.when;
    }
  }
}

TEST_F(Present, AReturnFromTheBackgroundBeforeTheAwardShowsItClosedAfterItTheBoard) {
  for (const auto& [afterPull, screen] : {std::pair{0.3, "Page2"}, std::pair{1.0, "Page1"}}) {
    open(1);
    untilRibbonWaits();
    pullRibbon();
    w->h.wait(afterPull);
    w->h.deactivate();
    w->h.frame();
    w->h.activate();
    w->h.frame();
    EXPECT_EQ(w->h.screen(), screen) << afterPull;
    if (std::string(screen) == "Page2") {
      EXPECT_EQ(get("Ribbon", "visible"), 1);
    }
  }
}

}  // namespace
}  // namespace md
