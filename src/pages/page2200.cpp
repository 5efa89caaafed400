#include "pages/page2200.h"

#include <string>
#include <utility>

namespace md {
namespace {

// Heights of each spider's origin, at the top of its thread.
struct Spider {
  double dropIn;   // where it hangs after dropping in at entry
  double delay;    // before its drop-in starts
  bool announced;  // its drop-in plays the spiders' entry sound
  double climbTo;
};
constexpr Spider kSpiderRows[Page2200::kSpiders] = {
    {-120, 0, false, -476}, {30, 0.5, true, -731}, {-170, 1, false, -589}};
constexpr double kDropIn = 1.5;
constexpr double kClimb = 1.5;
// At this height or above, a spider is out of the picture.
constexpr double kGoneLine = -450;

template <std::size_t... I>
constexpr std::array<void (Page2200::*)(), Page2200::kSpiders> playHandlers(
    std::index_sequence<I...>) {
  return {&Page2200::PlaySpider<static_cast<int>(I) + 1>...};
}
template <std::size_t... I>
constexpr std::array<void (Page2200::*)(), Page2200::kSpiders> goAwayHandlers(
    std::index_sequence<I...>) {
  return {&Page2200::GoAwaySpider<static_cast<int>(I) + 1>...};
}
// PlaySpider1 to PlaySpider3 and GoAwaySpider1 to GoAwaySpider3, by spider.
constexpr auto kPlaySpider = playHandlers(std::make_index_sequence<Page2200::kSpiders>{});
constexpr auto kGoAwaySpider = goAwayHandlers(std::make_index_sequence<Page2200::kSpiders>{});

}  // namespace

Page2200::Page2200(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2200",
                {&Page2200::Page2200Next, &Page2200::TheNextArrowPage2200,
                 &Page2200::Page2200Complete, &Page2200::LeavePage2200}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)) {
  for (int n = 1; n <= kSpiders; ++n) {
    spiders_[n - 1] = &requireClip(page_, "Spider" + std::to_string(n), scene_);
  }
}

void Page2200::prepare() { shirt_.gotoAndStop(game_.selectedShirt()); }

// The spiders drop in once narration A has started.
void Page2200::startNarrationA() {
  StoryPage::startNarrationA();
  for (int i = 0; i < kSpiders; ++i) {
    const Spider& s = kSpiderRows[i];
    visit_.start(tween(*spiders_[i])
                     .yTo(s.dropIn, kDropIn, ease::bounceOut)
                     .delay(s.delay)
                     .onStart(this, kPlaySpider[i]));
  }
}

void Page2200::playSpider(int n) {
  if (kSpiderRows[n - 1].announced) game_.sounds().foreground("MySpiderEnter");
  spiders_[n - 1]->play();
}

void Page2200::Page2200Next() {
  armReplay(text1_, &Page2200::PlayPage2200TextA);
  for (int i = 0; i < kSpiders; ++i) visit_.onPress(*spiders_[i], kGoAwaySpider[i]);
}

void Page2200::PlayPage2200TextA() { replay(narrationA()); }

void Page2200::goAway(int n) {
  Clip& spider = *spiders_[n - 1];
  visit_.offPress(spider, kGoAwaySpider[n - 1]);
  game_.sounds().foreground("MySpiderExit");
  spider.stop();
  visit_.start(tween(spider)
                   .yTo(kSpiderRows[n - 1].climbTo, kClimb, ease::backIn)
                   .onEnd(this, &Page2200::CheckSpiders));
}

// A spider still climbing may already be past the gone line, so the page can be solved at the
// end of the second-to-last climb; the last one then changes nothing.
void Page2200::CheckSpiders() {
  for (const Clip* spider : spiders_) {
    if (spider->y() > kGoneLine) return;
  }
  if (solved_) return;
  solved_ = true;
  Page2200Part2();
}

void Page2200::Page2200Part2() { solved(&Page2200::PlayPage2200TextA); }

void Page2200::TheNextArrowPage2200() {
  armReplay(text2_, &Page2200::PlayPage2200TextB);
  raiseNextArrow();
}

void Page2200::PlayPage2200TextB() { replay(narrationB()); }

void Page2200::Page2200Complete() { completePage(); }

void Page2200::LeavePage2200() { leavePage(); }

}  // namespace md
