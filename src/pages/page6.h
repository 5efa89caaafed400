#pragma once

#include "pages/story_page.h"

namespace md {

// The second opening page: the child taps the butterfly, it flutters off, and Mibbet leaps
// after it.
class Page6 : public StoryPage<Page6> {
 public:
  Page6(Game& game, DisplayObject& root);

  void prepare();
  void Page6Next();
  void PlayPage6TextA();
  void Page6Action();
  void Page6ActionB();
  void PlayPage6TextB();
  void TheNextArrowPage6();
  void Page6Complete();
  void LeavePage6();

 private:
  DisplayObject& mibbet1_;
  DisplayObject& mibbet2_;
  DisplayObject& butterfly1_;
  DisplayObject& butterfly2_;
  DisplayObject& highlighter_;
  DisplayObject& shadow_;
  DisplayObject& tail_;
  DisplayObject& pupils1_;
  DisplayObject& eyeColor1_;
  DisplayObject& pupils2_;
  DisplayObject& eyeColor2_;
};

}  // namespace md
