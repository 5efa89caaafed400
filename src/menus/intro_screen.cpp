#include "menus/intro_screen.h"

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {

IntroScreen::IntroScreen(Game& game, DisplayObject& root)
    : game_(game),
      introPage_(require(root, "IntroPage", "Intro.json")),
      presents_(require(introPage_, "BrisklanePresents", "Intro.json")),
      visit_(game.runtime(), this) {}

void IntroScreen::enter() {
  visit_.start(tween(presents_).fadeTo(1, 1, ease::cubicInOut));
  visit_.start(tween(introPage_)
                   .fadeTo(1, 2, ease::cubicInOut)
                   .delay(1.5)
                   .onEnd(this, &IntroScreen::IntroFadedIn));
}

void IntroScreen::IntroFadedIn() { game_.WePresent(); }

BetweenScreen::BetweenScreen(Game& game, DisplayObject&)
    : game_(game), visit_(game.runtime(), this) {}

void BetweenScreen::enter() {
  enteredAt_ = game_.runtime().frames();
  visit_.onFrame(&BetweenScreen::NextFrame);
}

void BetweenScreen::NextFrame() {
  // Shown for one whole displayed frame first.
  if (game_.runtime().frames() == enteredAt_) return;
  visit_.offFrame(&BetweenScreen::NextFrame);
  game_.router().show("MainMenu");
}

}  // namespace md
