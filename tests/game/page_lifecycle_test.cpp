#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/screen_table.h"
#include "narrated_pages.h"
#include "pages/page_table.h"
#include "story_world.h"

namespace md {
namespace {

using test::NarratedPage;
using test::narratedPages;

// The lifecycle every narrated page shares, checked on two pages with different activities.
struct PageCase {
  const char* label;
  const char* narrationA;
  const char* narrationB;
  std::function<void(test::StoryWorld&)> solve;
};

void liftBucket(test::StoryWorld& w) { w.h.drag("Bucket", {684, 100}, 0.3); }
void findFox(test::StoryWorld& w) {
  for (int n : {1, 2, 3}) {
    const std::string box = "Box" + std::to_string(n);
    const Point p = w.h.pointOn(box);
    w.h.drag(box, {p.x, p.y - 320}, 0.3);
    w.h.wait(1);
  }
}

const PageCase kPages[] = {
    {"Page100", "Nar_Page100A", "Nar_Page100B", liftBucket},
    {"Page700", "Nar_Page700A", "Nar_Page700B", findFox},
};

struct Lifecycle : ::testing::TestWithParam<PageCase> {
  test::StoryWorld w;
  void SetUp() override {
    w.toMainMenu();
    enter();
  }
  void enter() {
    w.game.router().show(GetParam().label);
    w.h.frame();
  }
  void tapText(const char* text) {
    w.h.tap(text);
    w.h.frame();
  }
};

TEST_P(Lifecycle, TextsReplayOnlyOnceTheirNarrationHasEnded) {
  const PageCase& c = GetParam();
  tapText("Text1");
  EXPECT_EQ(w.count(c.narrationA), 1);  // during A: nothing
  w.h.untilQuiet(c.narrationA, 8);
  tapText("Text1");
  EXPECT_EQ(w.count(c.narrationA), 1);  // after A: A again
  const PlayId replayed = w.game.sounds().held(Sounds::Channel::Menu);
  const double replayedAt = w.rt.now();
  w.h.wait(0.3);
  c.solve(w);  // solved during the replay: B starts alongside it, the replay plays on
  w.h.frame();
  EXPECT_EQ(w.count(c.narrationB), 1);
  const bool due = w.rt.now() - replayedAt < 2 - 0.05;  // test narrations last 2 s
  EXPECT_EQ(w.audio.isPlaying(replayed), due);
  tapText("Text2");  // during B: nothing
  EXPECT_EQ(w.count(c.narrationB), 1);
  EXPECT_THROW(w.h.tap("NextArrow"), HarnessError);  // still out of view: no finger reaches it
  w.h.frame();
  EXPECT_EQ(w.h.screen(), c.label);
  w.h.untilQuiet(c.narrationB, 8);
  w.h.frame();
  tapText("Text2");
  EXPECT_EQ(w.count(c.narrationB), 1);  // after B: B again
  w.h.wait(1.1);
  EXPECT_EQ(w.h.get("NextArrow", "y"), 685);
}

TEST_P(Lifecycle, TheBackArrowLeavesFromEveryStateAndThePageNeverAdvancesAfter) {
  const PageCase& c = GetParam();
  const std::function<void()> states[] = {
      [] {},                                                              // narrating A
      [&] { w.h.untilQuiet(c.narrationA, 8); },                           // activity
      [&] { w.h.untilQuiet(c.narrationA, 8), c.solve(w), w.h.frame(); },  // narrating B
  };
  for (const auto& reach : states) {
    reach();
    tapText("BackArrow");
    EXPECT_EQ(w.h.screen(), "MainMenu");
    w.h.wait(8);  // whatever it had started ends on the menu, to no effect
    EXPECT_EQ(w.h.screen(), "MainMenu");
    EXPECT_EQ(w.h.get("NextArrow", "y"), 854);
    enter();
  }
}

TEST_P(Lifecycle, APageLeftMidActivityStartsAfreshWhenEnteredAgain) {
  const PageCase& c = GetParam();
  w.h.untilQuiet(c.narrationA, 8);
  tapText("BackArrow");
  enter();
  EXPECT_EQ(w.h.get("Text1", "alpha"), 1);
  EXPECT_EQ(w.h.get("Text2", "alpha"), 0);
  c.solve(w);  // the activity is not armed until narration A has ended again
  w.h.frame();
  EXPECT_EQ(w.count(c.narrationB), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, Lifecycle, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.label); });

// On every narrated page a tap on the printed words of narration A reads A again until part
// two, whatever lies unseen over them (Text2 waits at alpha 0 with the same box, and alpha 0
// art still takes presses).
TEST(EveryPage, ATapOnTheFirstTextReplaysItsNarration) {
  test::StoryWorld w;
  w.toMainMenu();
  int pages = 0;
  for (const auto& binding : screenTable()) {
    const std::string label(binding.label);
    try {
      pageInfo(label);
    } catch (const std::out_of_range&) {
      continue;  // not a narrated page
    }
    ++pages;
    w.game.router().show(label);
    w.h.frame();
    w.h.wait(6);  // the test narrations (2 s each) have ended; nothing is solved
    const std::string narrationA = "Nar_Page" + label.substr(4) + "A";
    ASSERT_EQ(w.count(narrationA), 0) << label;
    // A finger on the middle of the words, as a child reads them, not at a point the
    // simulator's own touch would pick on Text1's art.
    const Rect words = w.h.bounds("Text1");
    const Point middle = words.centre();
    w.h.press(middle);
    w.h.frame();
    w.h.release(middle);
    w.h.frame();
    const DisplayObject* hit = w.rt.stage().pressTargetAt(middle);
    EXPECT_EQ(w.count(narrationA), 1)
        << label << ": the tap landed on " << (hit ? hit->name() : std::string("nothing"));
  }
  EXPECT_GT(pages, 0);
}

struct EveryNarratedPage : ::testing::Test {
  test::StoryWorld w;
  void SetUp() override { w.toMainMenu(); }

  void enter(const NarratedPage& page) {
    w.game.sounds().KillMusic();
    w.game.router().show(page.label);
    w.h.frame();
  }
  void untilNarrationAEnded(const NarratedPage& page) {
    if (page.label == "Page5") w.h.untilQuiet("Nar_ThisIsTheStory", 10);
    w.h.untilQuiet(page.narration('A'), 10);
    w.h.wait(0.1);
  }
  void solve(const NarratedPage& page) {
    std::ostringstream out;
    for (const auto& command : page.solution) {
      ASSERT_TRUE(w.h.execute(command, out)) << page.label << ": " << command << ": " << out.str();
    }
  }
  // The sounds that started with `act` and the frame after it.
  std::multiset<std::string> started(const std::function<void()>& act) {
    std::set<PlayId> before;
    for (const auto& p : w.audio.playing()) before.insert(p.id);
    act();
    w.h.frame();
    std::multiset<std::string> fresh;
    for (const auto& p : w.audio.playing()) {
      if (!before.count(p.id)) fresh.insert(p.asset);
    }
    return fresh;
  }
  // Done, as a child finishes a page: the arrow up, pressed.
  void complete() {
    w.h.wait(1.1);
    w.h.tap("NextArrow");
    w.h.frame();
  }
  std::multiset<std::string> pressBadge() {
    return started([&] { w.h.tap("SpeakerBadge"); });
  }
};

// The speaker badge in the card's corner does what a press on the card's words does at that
// moment: nothing while a narration is first read, a replay of the words shown after it.
TEST_F(EveryNarratedPage, TheSpeakerBadgeReadsTheCardAgainOnceItsNarrationHasEnded) {
  using Plays = std::multiset<std::string>;
  for (const NarratedPage& page : narratedPages()) {
    SCOPED_TRACE(page.label);
    enter(page);
    EXPECT_EQ(pressBadge(), Plays{});  // during narration A (page 5: the opening one)
    untilNarrationAEnded(page);
    EXPECT_EQ(pressBadge(), Plays{page.narration('A')});
    w.h.untilQuiet(page.narration('A'), 3);
    solve(page);
    ASSERT_GT(w.count(page.narration('B')), 0) << "solved";
    EXPECT_EQ(pressBadge(), page.opening() ? Plays{page.narration('B')} : Plays{});
    w.h.untilQuiet(page.narration('B'), 10);
    std::string last = page.narration('B');
    if (page.label == "Page3200") {  // narration B leads on to the closing words
      w.h.frame();
      w.h.untilQuiet(last = "Nar_TheEnd", 10);
    }
    w.h.frame();
    EXPECT_EQ(pressBadge(), Plays{last});
    complete();
  }
}

// From the end of narration A to the end of the visit the card always shows words: when the
// texts swap, the words going take no presses (a press on the card never reads A again) and
// fade out beneath the words coming, rather than leaving the card blank while those fade in.
TEST_F(EveryNarratedPage, TheCardNeverStandsEmptyAndTheSwapEndsTheReplayOfA) {
  const DisplayObject& beneath = w.rt.stage().screenLayer();
  for (const NarratedPage& page : narratedPages()) {
    SCOPED_TRACE(page.label);
    enter(page);
    untilNarrationAEnded(page);
    std::vector<const DisplayObject*> texts;
    for (const char* name : {"Text1", "Text2", "TextEnd"}) {
      if (const DisplayObject* t = w.rt.stage().screenLayer().find(name)) texts.push_back(t);
    }
    const DisplayObject& text1 = w.h.object("Text1");
    const DisplayObject& text2 = w.h.object("Text2");
    // The middle of the printed words, as a child presses them: on some pages the second text,
    // unseen until the swap, already lies over them.
    const Rect words = w.h.bounds("Text1");
    const Point onText1{words.x + words.width / 2, words.y + words.height / 2};
    double leastShown = 1;
    bool swapped = false;
    const DisplayObject* pressedAtSwap = nullptr;
    const HandlerKey watch{this, 0, Event::FrameEnd};
    w.rt.onFrameEnd(watch, [&] {
      double shown = 0;
      for (const DisplayObject* t : texts) {
        if (t->parent() != &beneath && t->shown()) shown = std::max(shown, t->alpha());
      }
      leastShown = std::min(leastShown, shown);
      if (!swapped && text2.alpha() > 0) {
        swapped = true;
        pressedAtSwap = w.rt.stage().pressTargetAt(onText1);
      }
    });
    solve(page);
    const auto afterSwap = started([&] {
      w.h.press(onText1);
      w.h.frame();
      w.h.release(onText1);
    });
    EXPECT_EQ(afterSwap.count(page.narration('A')), 0u);
    w.h.untilQuiet(page.narration('B'), 10);
    if (page.label == "Page3200") w.h.wait(0.1), w.h.untilQuiet("Nar_TheEnd", 10);
    w.h.wait(0.6);
    w.rt.remove(watch);
    ASSERT_TRUE(swapped);
    EXPECT_GE(leastShown, 0.5);
    // Page 5 keeps its first text as the card's replay target (of B, from then on).
    if (page.label != "Page5") {
      for (const DisplayObject* o = pressedAtSwap; o; o = o->parent()) EXPECT_NE(o, &text1);
    }
    complete();
  }
}

}  // namespace
}  // namespace md
