#pragma once

#include <array>
#include <utility>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The wet cement: Mibbet has walked paw prints into it, and the child smooths all six away with
// the trowel, which scrapes whatever print its blade touches, in the hand or bouncing home.
class Page800 : public StoryPage<Page800> {
 public:
  static constexpr int kPrints = 6;

  Page800(Game& game, DisplayObject& root);

  void prepare();
  void Page800Next();
  void PlayPage800TextA();
  void MyTrowelDrag();
  void MyTrowelDrop();
  void ResetTrowel();
  // TrowelHit1 to TrowelHit6: one check a frame per print, until the blade has touched it.
  template <int N>
  void TrowelHit() {
    if (!touches(N)) return;
    visit_.offFrame(&Page800::TrowelHit<N>);
    scrape(N);
  }
  void TrowelHitSolved();
  void Page800Part2();
  void TheNextArrowPage800();
  void PlayPage800TextB();
  void Page800Complete();
  void LeavePage800();

 private:
  static constexpr int kHappy = 2;  // Dorran's face: frame 2 of his expressions

  template <int... I>
  void startTrowelHits(std::integer_sequence<int, I...>) {
    (visit_.onFrame(&Page800::TrowelHit<I + 1>), ...);
  }
  bool touches(int print) const;
  void scrape(int print);

  Clip& shirt_;
  Clip& expression_;
  DisplayObject& trowel_;
  DisplayObject& spot_;
  std::array<DisplayObject*, kPrints> prints_;
  DragItem<Page800> trowelItem_;
};

}  // namespace md
