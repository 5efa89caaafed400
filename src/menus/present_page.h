#pragma once

#include "pages/story_page.h"

namespace md {

// The present: the child pulls off the ribbon, the lid flies up and a shirt rises out of the
// box. It is the next shirt won, or once all thirty are won a shirt drawn at random; either
// way Dorran wears it from then on.
class PresentPage : public StoryPage<PresentPage> {
 public:
  PresentPage(Game& game, DisplayObject& root);

  void prepare();
  void Page2Next();
  void PlayPresentActivityTextA();
  void RemoveRibbon();
  void OpenPresent();
  void AwardNewShirt();
  void TheNextArrowPage2();
  void PlayPresentActivityTextB();
  void Page2Complete();
  void LeavePage2();

 private:
  static constexpr int kShirts = 30;

  // The shirt in the box shows shirt n, and that is the shirt Dorran wears.
  void showShirt(int n);

  DisplayObject& ribbon_;
  DisplayObject& top_;
  Clip& shirt_;
  Clip& dorranShirt_;
};

}  // namespace md
