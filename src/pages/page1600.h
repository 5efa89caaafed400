#pragma once

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The spyglass page: something rustles in the tall grass, and through the spyglass's lens the
// child looks into it and finds the shy little skunk.
class Page1600 : public StoryPage<Page1600> {
 public:
  Page1600(Game& game, DisplayObject& root);

  void prepare();
  void Page1600Next();
  void PlayPage1600TextA();
  void MySpyglassDrag();
  void SpyglassMatchup();
  void FindSkunk();
  void MySpyglassDrop();
  void ResetSpyglass();
  void Page1600Part2();
  void TheNextArrowPage1600();
  void PlayPage1600TextB();
  void Page1600Complete();
  void LeavePage1600();

 private:
  // The lens window stands this far up and to the left of the spyglass's origin.
  static constexpr Point kLensOffset{142, 130};

  void showLensView(bool shown);
  bool lensOverSkunk() const;

  Clip& shirt_;
  Clip& spyglass_;
  DisplayObject& dragMask_;
  DisplayObject& dragMovie_;
  DisplayObject& hotSpot_;
  DisplayObject& tallGrass_;
  DisplayObject& foundSkunk_;
  DisplayObject& text1Blur_;
  DisplayObject& text2Blur_;
  DragItem<Page1600> spyglassItem_;
  bool skunkFound_ = false;
};

}  // namespace md
