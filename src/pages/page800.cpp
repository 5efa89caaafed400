#include "pages/page800.h"

#include <algorithm>
#include <string>

#include "pages/drag_table.h"

namespace md {

Page800::Page800(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page800",
                {&Page800::Page800Next, &Page800::TheNextArrowPage800, &Page800::Page800Complete,
                 &Page800::LeavePage800}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      trowel_(require(page_, "Trowel", scene_)),
      spot_(require(trowel_, "SPOT", scene_)),
      prints_{},
      trowelItem_(game, visit_, trowel_, dragRow("Page800", "Trowel"),
                  {&Page800::MyTrowelDrag, &Page800::MyTrowelDrop, &Page800::ResetTrowel}) {
  for (int i = 0; i < kPrints; ++i) {
    prints_[i] = &require(page_, "Print" + std::to_string(i + 1), scene_);
  }
}

void Page800::prepare() { shirt_.gotoAndStop(game_.selectedShirt()); }

// The checks watch the blade from now on: dragged, bouncing home or lying still.
void Page800::Page800Next() {
  armReplay(text1_, &Page800::PlayPage800TextA);
  trowelItem_.arm();
  startTrowelHits(std::make_integer_sequence<int, kPrints>());
  visit_.onFrame(&Page800::TrowelHitSolved);
}

void Page800::PlayPage800TextA() { replay(narrationA()); }

void Page800::MyTrowelDrag() { trowelItem_.grab(); }

// Every release goes home: the prints are scraped on the way, never by the drop.
void Page800::MyTrowelDrop() {
  trowelItem_.letGo();
  trowelItem_.returnHome();
}

void Page800::ResetTrowel() { trowelItem_.arm(); }

bool Page800::touches(int print) const {
  const auto blade = spot_.bounds();
  const auto mark = prints_[print - 1]->bounds();
  return blade && mark && blade->overlaps(*mark);
}

void Page800::scrape(int print) {
  visit_.start(tween(*prints_[print - 1]).fadeTo(0, 0.5));
  game_.sounds().foreground("MyTrowel");
}

// Solved once the last print's fade has ended, half a second after the blade touched it.
void Page800::TrowelHitSolved() {
  const bool smooth = std::all_of(prints_.begin(), prints_.end(),
                                  [](const DisplayObject* p) { return p->alpha() == 0; });
  if (!smooth) return;
  visit_.offFrame(&Page800::TrowelHitSolved);
  Page800Part2();
}

// The cement smooth again, Dorran's shock gives way to a smile.
void Page800::Page800Part2() {
  expression_.gotoAndStop(kHappy);
  solved(&Page800::PlayPage800TextA);
}

void Page800::TheNextArrowPage800() {
  armReplay(text2_, &Page800::PlayPage800TextB);
  raiseNextArrow();
}

void Page800::PlayPage800TextB() { replay(narrationB()); }

void Page800::Page800Complete() { completePage(); }

void Page800::LeavePage800() { leavePage(); }

}  // namespace md
