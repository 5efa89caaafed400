#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The pony page: the child carries apples to the hungry pony one at a time; the first one eaten
// solves the page, and Dorran's face follows every crunch.
class Page1800 : public StoryPage<Page1800> {
 public:
  Page1800(Game& game, DisplayObject& root);

  void prepare();
  void Page1800Next();
  void PlayPage1800TextA();
  // MyApple1Drag to MyApple3Drag: the press on an apple.
  template <int N>
  void MyAppleDrag() {
    apples_[N - 1]->grab();
  }
  // MyApple1Drop to MyApple3Drop: the release anywhere while that apple is held.
  template <int N>
  void MyAppleDrop() {
    drop(N);
  }
  // ResetApple1 to ResetApple3: the missed apple has landed and can be taken where it lies.
  template <int N>
  void ResetApple() {
    apples_[N - 1]->arm();
  }
  void EatMyApple();
  void AppleExpressions();
  void Page1800Part2();
  void TheNextArrowPage1800();
  void PlayPage1800TextB();
  void Page1800Complete();
  void LeavePage1800();

 private:
  static constexpr int kApples = 3;

  void drop(int n);
  void resetVariables();

  Clip& shirt_;
  Clip& expression_;
  Clip& blink_;
  Clip& eatApple_;
  DisplayObject& dropZone_;
  std::array<std::unique_ptr<DragItem<Page1800>>, kApples> apples_;
};

}  // namespace md
