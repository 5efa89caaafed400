#pragma once

#include "pages/story_page.h"

namespace md {

// The first opening page: Dorran and Mibbet drop in, the book introduces them, and a tap on the
// shining spot sets the story going.
class Page5 : public StoryPage<Page5> {
 public:
  Page5(Game& game, DisplayObject& root);

  void prepare();
  void startNarrationA();
  void MibbetIntroLay();
  void ReadPart1();
  void Page5Next();
  void PlayPage5TextA();
  void Page5Action();
  void PlayPage5TextB();
  void TheNextArrowPage5();
  void MakeCatPurr();
  void Page5Complete();
  void LeavePage5();

 private:
  Clip& shirt_;
  Clip& expression_;
  DisplayObject& dorran_;
  Clip& mibbet_;
  DisplayObject& shadow1_;
  DisplayObject& shadow2_;
  DisplayObject& highlighter_;
  TextObject& opening_;  // the opening narration's words, on the card while it is read
  DisplayObject& dorranPupils_;
  DisplayObject& dorranEyeColor_;
  DisplayObject& mibbetPupils_;
  DisplayObject& mibbetEyeColor_;
};

}  // namespace md
