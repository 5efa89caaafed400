#pragma once

#include "pages/story_page.h"

namespace md {

// The toy shop: the child taps the giraffe, the mouse or the rocket and the toy performs. The
// first performance to end solves the page; the toys play on, each one performance at a time.
class Page1000 : public StoryPage<Page1000> {
 public:
  Page1000(Game& game, DisplayObject& root);

  void prepare();
  void Page1000Next();
  void PlayPage1000TextA();
  void PlayMyGiraffe();
  void PlayMyMouse();
  void PlayMyRocket();
  void PlayMyGiraffeSound();
  void PlayMyRocketSound();
  void ResetGiraffe();
  void ResetMyMouse();
  void ResetRocket();
  void CheckToyStore();
  void Page1000Part2();
  void TheNextArrowPage1000();
  void PlayPage1000TextB();
  void Page1000Complete();
  void LeavePage1000();

 private:
  // The tap-toy pattern: a tap takes the toy's press away and restarts its performance; the
  // end of the performance gives the press back.
  void perform(DisplayObject& toy, Op tap, SequenceId performance);
  void performed(DisplayObject& toy, Op tap);

  Clip& shirt_;
  DisplayObject& giraffe_;
  DisplayObject& neck_;
  DisplayObject& head_;
  DisplayObject& mouse_;
  DisplayObject& wheel_;
  DisplayObject& legs1_;
  DisplayObject& legs2_;
  DisplayObject& rocket_;
  DisplayObject& lid_;
  DisplayObject& guy_;
  DisplayObject& arm_;
  SequenceId giraffeTimeline_ = 0;
  SequenceId mouseTimeline_ = 0;
  SequenceId rocketTimeline_ = 0;
};

}  // namespace md
