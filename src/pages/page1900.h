#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The lake page: the child throws three rocks far out into the water; each one turns once in
// the air and splashes, and the middle rock's splash solves the page.
class Page1900 : public StoryPage<Page1900> {
 public:
  Page1900(Game& game, DisplayObject& root);

  void prepare();
  void Page1900Next();
  void PlayPage1900TextA();
  // MyRock1Drag to MyRock3Drag: the press on a rock.
  template <int N>
  void MyRockDrag() {
    rocks_[N - 1].item->grab();
  }
  // Rock1Drop to Rock3Drop: the release while that rock is held.
  template <int N>
  void RockDrop() {
    drop(N);
  }
  // Rock1Vanish to Rock3Vanish: the rock has reached its spot in the pond.
  template <int N>
  void RockVanish() {
    vanish(N);
  }
  // ResetRock1 to ResetRock3: the rock is home again and can be taken.
  template <int N>
  void ResetRock() {
    rocks_[N - 1].item->arm();
  }
  void Page1900Part2();
  void TheNextArrowPage1900();
  void PlayPage1900TextB();
  void Page1900Complete();
  void LeavePage1900();

 private:
  // Thrown when let go at this height or higher on the screen.
  static constexpr double kThrowLine = 435;

  struct Rock {
    DisplayObject* object;
    Clip* splash;
    std::unique_ptr<DragItem<Page1900>> item;
  };

  void drop(int n);
  void vanish(int n);
  void mibbetJumpsBack();

  Clip& shirt_;
  DisplayObject& mibbet_;
  std::array<Rock, 3> rocks_;
};

}  // namespace md
