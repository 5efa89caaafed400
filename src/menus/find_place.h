#pragma once

#include "platform/runtime/visit.h"
#include "shell/screen.h"

namespace md {

class Game;

// Where were we: a narration plays while the giant spinner turns, and when it ends the story
// resumes at the stored page.
class FindPlace : public Screen {
 public:
  FindPlace(Game& game, DisplayObject& root);
  void enter() override;

  void GoToCurrentPage();

 private:
  Game& game_;
  DisplayObject& root_;
  DisplayObject& spinner_;
  Visit<FindPlace> visit_;
};

}  // namespace md
