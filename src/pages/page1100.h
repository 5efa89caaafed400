#pragma once

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The garbage cans: the child takes a lid off; the first can's lid always drops back on, the
// second's comes off, and a box of fish tumbles out with a cat jumping after it.
class Page1100 : public StoryPage<Page1100> {
 public:
  Page1100(Game& game, DisplayObject& root);

  void prepare();
  void Page1100Next();
  void PlayPage1100TextA();
  void MyLid1Drag();
  void MyLid2Drag();
  void MyLid1Drop();
  void MyLid2Drop();
  void ResetLid1();
  void Page1100Part2();
  void PlayCanSound();
  void PlayCatSound();
  void PlayCatSoundButton();
  void TheNextArrowPage1100();
  void PlayPage1100TextB();
  void Page1100Complete();
  void LeavePage1100();

 private:
  Clip& shirt_;
  DisplayObject& lid1_;
  DisplayObject& lid2_;
  DisplayObject& fishBox_;
  DisplayObject& cat_;
  DragItem<Page1100> lid1Item_;
  DragItem<Page1100> lid2Item_;
  SequenceId catJump_ = 0;
};

}  // namespace md
