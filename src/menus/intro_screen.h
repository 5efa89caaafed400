#pragma once

#include "platform/runtime/visit.h"
#include "shell/screen.h"

namespace md {

class Game;

// The intro: the maker's title fades in over the menu song, then the main menu follows.
class IntroScreen : public Screen {
 public:
  IntroScreen(Game& game, DisplayObject& root);
  void enter() override;

 private:
  void IntroFadedIn();

  Game& game_;
  DisplayObject& introPage_;
  DisplayObject& presents_;
  Visit<IntroScreen> visit_;
};

// The one frame between the intro and the main menu.
class BetweenScreen : public Screen {
 public:
  BetweenScreen(Game& game, DisplayObject& root);
  void enter() override;

 private:
  void NextFrame();

  Game& game_;
  Visit<BetweenScreen> visit_;
  std::uint64_t enteredAt_ = 0;
};

// Shown while the program is in the background; it does nothing.
class ExitScreen : public Screen {
 public:
  ExitScreen(Game&, DisplayObject&) {}
  void enter() override {}
};

}  // namespace md
