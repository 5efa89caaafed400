#pragma once

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The flashlight page: the garden lies dark and quiet, and wherever the child shines the
// flashlight its beam lights it up; shone up at the bush it finds the raccoon who is still
// awake, who then stays in the picture, peeping out of the bush, to the end of the visit.
class Page2100 : public StoryPage<Page2100> {
 public:
  Page2100(Game& game, DisplayObject& root);

  void prepare();
  void startNarrationA();
  void Page2100Next();
  void PlayPage2100TextA();
  void MyFlashlightDrag();
  void FlashlightMatchup();
  void FindRacoon();
  void MyFlashlightDrop();
  void ResetFlashlight();
  void Page2100Part2();
  void TheNextArrowPage2100();
  void PlayPage2100TextB();
  void Page2100Complete();
  void LeavePage2100();

 private:
  static constexpr Point kHome{850, 655};
  static constexpr double kHomeRotation = 34;

  void showLight(bool on);
  void keepRacoonInView();

  Clip& shirt_;
  Clip& litShirt_;
  DisplayObject& flashlight_;
  DisplayObject& glow_;
  DisplayObject& mask_;
  DisplayObject& softMask_;
  DisplayObject& racoon_;
  DisplayObject& foundRacoon_;
  DisplayObject& litRacoon_;
  DisplayObject& hotSpot_;
  DisplayObject& lamplight_;
  DragItem<Page2100> flashlightItem_;
};

}  // namespace md
