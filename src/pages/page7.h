#pragma once

#include "pages/story_page.h"

namespace md {

// The third opening page: Dorran looks about for Mibbet; she walks in after the butterfly, and
// a tap on her sends both on towards the big slide and the board.
class Page7 : public StoryPage<Page7> {
 public:
  Page7(Game& game, DisplayObject& root);

  void prepare();
  void Page7Next();
  void PlayPage7TextA();
  void LoopSearchingEyes();
  void Page7Action();
  void Page7ActionB();
  void ChaseAgain();
  void PlayPage7TextB();
  void TheNextArrowPage7();
  void Page7Complete();
  void LeavePage7();

 private:
  Clip& shirt_;
  Clip& expression_;
  DisplayObject& mibbet_;
  DisplayObject& mibbetShadow_;
  DisplayObject& butterfly_;
  DisplayObject& dorranPupils_;
  DisplayObject& dorranEyeColor_;
  DisplayObject& mibbetPupils_;
  DisplayObject& mibbetEyeColor_;
  SequenceId searching_ = 0;
};

}  // namespace md
