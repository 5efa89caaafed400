#pragma once

#include "pages/story_page.h"

namespace md {

// At the gate of home: the child taps Mibbet, who quacks and jumps for joy. Its next arrow
// leads on to the next page of the ending, not back to the board.
class Page3000 : public StoryPage<Page3000> {
 public:
  Page3000(Game& game, DisplayObject& root);

  void prepare();
  void Page3000Next();
  void PlayPage3000TextA();
  void PlayMibbetMovie();
  void Page3000Part2();
  void TheNextArrowPage3000();
  void PlayPage3000TextB();
  void Page3000Complete();
  void LeavePage3000();

 private:
  DisplayObject& button_;
  Clip& jump_;
  Clip& star_;
};

}  // namespace md
