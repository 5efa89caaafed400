#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The wishing pond: the child tosses two pennies into the water; once both have sunk, Dorran
// and Mibbet each make a wish.
class Page500 : public StoryPage<Page500> {
 public:
  static constexpr int kPennies = 2;
  static constexpr int kWaters = 3;

  Page500(Game& game, DisplayObject& root);

  void prepare();
  void Page500Next();
  void PlayPage500TextA();
  // pickUpPenny1, pickUpPenny2: the press on a penny.
  template <int N>
  void pickUpPenny() {
    penny(N).grab();
  }
  // DropMyPenny1, DropMyPenny2: its release anywhere.
  template <int N>
  void DropMyPenny() {
    dropMyPenny(N);
  }
  // ResetMyPenny1, ResetMyPenny2: home again after a miss, it can be picked up again.
  template <int N>
  void ResetMyPenny() {
    penny(N).arm();
  }
  void Page500Part2();
  void TheNextArrowPage500();
  void PlayPage500TextB();
  void Page500Complete();
  void LeavePage500();

 private:
  DragItem<Page500>& penny(int n) { return *pennies_[n - 1]; }
  void dropMyPenny(int n);
  void sink(int n, int water);

  Clip& shirt_;
  std::array<DisplayObject*, kWaters> waters_;
  std::array<std::unique_ptr<DragItem<Page500>>, kPennies> pennies_;
  int sunk_ = 0;  // pennies in the water this visit
};

}  // namespace md
