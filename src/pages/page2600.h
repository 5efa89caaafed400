#pragma once

#include <array>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The umbrella in the rain: the child carries the closed umbrella to Dorran's hand; it pops open
// over him and Mibbet, and the rain stops falling on them.
class Page2600 : public StoryPage<Page2600> {
 public:
  Page2600(Game& game, DisplayObject& root);

  void prepare();
  void startNarrationA();
  void Page2600Next();
  void PlayPage2600TextA();
  void MyUmbrellaDownDrag();
  void MyUmbrellaDownDrop();
  void ResetUmbrellaDown();
  void UmbrellaHit();
  void Page2600Part2();
  void TheNextArrowPage2600();
  void PlayPage2600TextB();
  void Page2600Complete();
  void LeavePage2600();

 private:
  static constexpr Point kUmbrellaHome{550, 633};
  static constexpr double kCarried = -90;        // the umbrella's turn while it is held
  static constexpr double kRainMaskOpen = -556;  // the mask's height once the umbrella is open

  bool handReached() const;
  void stopRain();

  Clip& shirt_;
  Clip& expression_;
  Clip& head_;
  Clip& backArm_;
  DisplayObject& umbrellaDown_;
  DisplayObject& hit_;
  DisplayObject& dropZone_;
  DisplayObject& umbrellaUp_;
  DisplayObject& umbrellaMask_;
  DisplayObject& rainMask_;
  // The rain that falls on Dorran and Mibbet, which stops when the umbrella opens.
  std::array<Clip*, 4> shelteredRain_;
  DragItem<Page2600> umbrellaItem_;
};

}  // namespace md
