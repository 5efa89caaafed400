#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The thorn-bush page: five prickly bushes block the path, each on a track of its own; pushed
// near the left or right edge a bush tumbles away, and the path is clear once all five go.
class Page2300 : public StoryPage<Page2300> {
 public:
  Page2300(Game& game, DisplayObject& root);

  void prepare();
  void Page2300Next();
  void PlayPage2300TextA();
  // MyThorns1Drag to MyThorns5Drag: the press on a bush.
  template <int N>
  void MyThornsDrag() {
    drag(N);
  }
  // Thorns1Fade to Thorns5Fade: every frame while that bush is held, its edge check.
  template <int N>
  void ThornsFade() {
    fade(N);
  }
  // MyThorns1Drop to MyThorns5Drop: the release before an edge.
  template <int N>
  void MyThornsDrop() {
    drop(N);
  }
  // ResetThorns1 to ResetThorns5: the bush is home again and can be taken.
  template <int N>
  void ResetThorns() {
    bushes_[N - 1].item->arm();
  }
  void CheckThornss();
  void Page2300Part2();
  void TheNextArrowPage2300();
  void PlayPage2300TextB();
  void Page2300Complete();
  void LeavePage2300();

 private:
  static constexpr int kBushes = 5;

  struct Bush {
    DisplayObject* object;
    std::unique_ptr<DragItem<Page2300>> item;
  };

  void drag(int n);
  void fade(int n);
  void drop(int n);

  Clip& shirt_;
  Clip& expression_;
  std::array<Bush, kBushes> bushes_;
};

}  // namespace md
