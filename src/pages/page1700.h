#pragma once

#include <array>

#include "pages/story_page.h"

namespace md {

// The butterfly meadow: the child taps six resting butterflies and each flies off the page; the
// page is solved once the last flight has ended.
class Page1700 : public StoryPage<Page1700> {
 public:
  static constexpr int kButterflies = 6;

  Page1700(Game& game, DisplayObject& root);

  void prepare();
  void Page1700Next();
  void PlayPage1700TextA();
  // Butterfly1FlyOff to Butterfly6FlyOff: a tap on that butterfly.
  template <int N>
  void ButterflyFlyOff() {
    flyOff(N);
  }
  void ButterflyCheck();
  void Page1700Part2();
  void TheNextArrowPage1700();
  void PlayPage1700TextB();
  void Page1700Complete();
  void LeavePage1700();

 private:
  void flyOff(int n);

  Clip& shirt_;
  std::array<Clip*, kButterflies> butterflies_{};
  std::array<Clip*, kButterflies> twins_{};
};

}  // namespace md
