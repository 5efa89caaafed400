#pragma once

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// Bedtime, the last page: the child pulls the lamp's string down, the light goes out, and the
// closing words end the book. Both arrows end the story: the progress starts over, the shirts
// stay won, and the main menu follows.
class Page3200 : public StoryPage<Page3200> {
 public:
  Page3200(Game& game, DisplayObject& root);

  void prepare();
  void Page3200Next();
  void PlayPage3200TextA();
  void MyPullString1Drag();
  void PullString1Fade();
  void MyPullString1Drop();
  void ResetPullString1();
  void Page3200Part2();
  void TheEndText();
  void TheNextArrowPage3200();
  void PlayTheEnd();
  void Page3200Complete();

  // Where Dorran and Mibbet look: their pupils and irises.
  struct Glance {
    Point dorranPupils, dorranEyeColor, mibbetPupils, mibbetEyeColor;
  };

 private:
  static constexpr double kPulled = 520;

  void glance(const Glance& g);

  DisplayObject& string_;
  DisplayObject& blackOut_;
  Clip& blink1_;
  Clip& blink2_;
  Clip& dorranEyes_;
  Clip& dorranMouth_;
  Clip& mibbetEyes_;
  DisplayObject& dorranPupils_;
  DisplayObject& dorranEyeColor_;
  DisplayObject& mibbetPupils_;
  DisplayObject& mibbetEyeColor_;
  DisplayObject& theEnd_;
  TextObject& endWords_;  // the closing words, on the card while they are read
  DragItem<Page3200> stringItem_;
};

}  // namespace md
