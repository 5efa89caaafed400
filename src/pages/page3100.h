#pragma once

#include "pages/story_page.h"

namespace md {

// Home: the child taps the shining spot and Dorran laughs; after the first laugh every tap
// makes him laugh again, one laugh at a time.
class Page3100 : public StoryPage<Page3100> {
 public:
  Page3100(Game& game, DisplayObject& root);

  void prepare();
  void Page3100Next();
  void PlayPage3100TextA();
  void FirstLaugh();
  void LaughAgain();
  void ResetLaughAgain();
  void Page3100Part2();
  void TheNextArrowPage3100();
  void PlayPage3100TextB();
  void Page3100Complete();
  void LeavePage3100();

 private:
  Clip& shirt_;
  Clip& expression_;
  DisplayObject& highlighter_;
  DisplayObject& dorranPupils_;
  DisplayObject& dorranEyeColor_;
  DisplayObject& mibbetPupils_;
  DisplayObject& mibbetEyeColor_;
};

}  // namespace md
