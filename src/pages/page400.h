#pragma once

#include "pages/story_page.h"

namespace md {

// The bell page: the child taps Dorran's arm and he rings Mibbet's little bell; the first ring
// solves the page when it ends, and the bell rings again at every tap for the rest of the visit.
class Page400 : public StoryPage<Page400> {
 public:
  Page400(Game& game, DisplayObject& root);

  void prepare();
  void Page400Next();
  void PlayPage400TextA();
  void RingMibbetBell();
  void ResetRingBellButton();
  void Page400Part2();
  void TheNextArrowPage400();
  void PlayPage400TextB();
  void Page400Complete();
  void LeavePage400();

 private:
  Clip& shirt_;
  Clip& backArm_;
  DisplayObject& armOut_;
  Clip& expression_;
  DisplayObject& pupils_;
  DisplayObject& eyeColor_;
  SequenceId ringBell_ = 0;
};

}  // namespace md
