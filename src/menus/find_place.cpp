#include "menus/find_place.h"

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {

FindPlace::FindPlace(Game& game, DisplayObject& root)
    : game_(game),
      root_(root),
      spinner_(require(root, "GiantSpinner", "FindPlace.json")),
      visit_(game.runtime(), this) {}

void FindPlace::enter() {
  game_.state().My_ComeBackMenu = 4;
  visit_.onSoundEnd(game_.sounds().foreground("NarrationWhereWereWe"), &FindPlace::GoToCurrentPage);
  visit_.start(tween(spinner_).transformTo(
      {spinner_.x(), spinner_.y(), 1080, spinner_.scaleX(), spinner_.scaleY()}, 8, ease::quintOut));
}

void FindPlace::GoToCurrentPage() {
  game_.runtime().cancelTweensUnder(root_);
  game_.JumpToPage();
}

}  // namespace md
