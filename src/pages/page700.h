#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The boxes page: the child lifts three boxes; the little fox hides under the one not among the
// first two touched, and lifting that one finds it.
class Page700 : public StoryPage<Page700> {
 public:
  Page700(Game& game, DisplayObject& root);

  void prepare();
  void Page700Next();
  void PlayPage700TextA();
  void MyBox1Drag();
  void MyBox2Drag();
  void MyBox3Drag();
  void MyBox1Drop();
  void MyBox2Drop();
  void MyBox3Drop();
  void ResetBox1();
  void ResetBox2();
  void ResetBox3();
  void CheckFox();
  void BoxLiftOff1();
  void BoxLiftOff2();
  void BoxLiftOff3();
  void MyBox1DragWin();
  void MyBox2DragWin();
  void MyBox3DragWin();
  void Page700Part2();
  void TheNextArrowPage700();
  void PlayPage700TextB();
  void MyFoxButton();
  void ResetFox();
  void Page700Complete();
  void LeavePage700();

 private:
  static constexpr double kLiftOff = 280;

  void drag(int n);
  void liftOff(int n);
  void win(int n);
  void resetVariables();

  std::array<DisplayObject*, 3> boxes_;
  DisplayObject& fox_;
  DisplayObject& foxHead_;
  DisplayObject& foxTail_;
  std::array<std::unique_ptr<DragItem<Page700>>, 3> items_;
  SequenceId wag_ = 0;
};

}  // namespace md
