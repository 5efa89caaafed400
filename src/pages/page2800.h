#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The squirrel page: the child holds out nuts to the squirrel in the tree, which leans in to
// catch one; the first nut fed solves the page, and the others can follow once it is back.
class Page2800 : public StoryPage<Page2800> {
 public:
  static constexpr int kNuts = 3;

  Page2800(Game& game, DisplayObject& root);

  void prepare();
  void Page2800Next();
  void PlayPage2800TextA();
  // Nut1Drag to Nut3Drag: the press on a nut.
  template <int N>
  void NutDrag() {
    drag(N);
  }
  // Nut1Drop to Nut3Drop: the release while that nut is held.
  template <int N>
  void NutDrop() {
    drop(N);
  }
  // ResetNut1 to ResetNut3: a missed nut is home again.
  template <int N>
  void ResetNut() {
    resetNut(N);
  }
  void ResetNuts();
  void CheckNutCount();
  void Page2800Part2();
  void TheNextArrowPage2800();
  void PlayPage2800TextB();
  void Page2800Complete();
  void LeavePage2800();

 private:
  void drag(int n);
  void drop(int n);
  void feed(int n);
  void resetNut(int n);
  TweenSpec toPerch();

  Clip& squirrel_;
  DisplayObject& dropZone_;
  std::array<std::unique_ptr<DragItem<Page2800>>, kNuts> nuts_;
  bool eating_ = false;  // from a feed until the squirrel is back on its perch
};

}  // namespace md
