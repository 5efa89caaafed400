#include "pages/page3000.h"

namespace md {

Page3000::Page3000(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page3000",
                {&Page3000::Page3000Next, &Page3000::TheNextArrowPage3000,
                 &Page3000::Page3000Complete, &Page3000::LeavePage3000}),
      button_(require(page_, "MibbetButton", scene_)),
      jump_(requireClip(page_, "MibbetJump", scene_)),
      star_(requireClip(page_, "Star", scene_)) {}

// A story resumed from the main menu arrives with the menu song: the map song comes back
// before the narration starts.
void Page3000::prepare() { game_.sounds().CheckMapMusic(); }

void Page3000::Page3000Next() {
  armReplay(text1_, &Page3000::PlayPage3000TextA);
  visit_.onPress(button_, &Page3000::PlayMibbetMovie);
}

void Page3000::PlayPage3000TextA() { replay(narrationA()); }

void Page3000::PlayMibbetMovie() {
  game_.sounds().foreground("MyCatQuack");
  visit_.offPress(button_, &Page3000::PlayMibbetMovie);
  jump_.gotoAndPlay("MibbetJump");
  Page3000Part2();
}

void Page3000::Page3000Part2() { solved(&Page3000::PlayPage3000TextA); }

void Page3000::TheNextArrowPage3000() {
  star_.play();
  armReplay(text2_, &Page3000::PlayPage3000TextB);
  raiseNextArrow();
}

void Page3000::PlayPage3000TextB() { replay(narrationB()); }

void Page3000::Page3000Complete() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  completePage();
}

void Page3000::LeavePage3000() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  nextArrow_.gotoAndStop(1);
  leavePage();
}

}  // namespace md
