#pragma once

#include "platform/runtime/visit.h"
#include "shell/screen.h"

namespace md {

class Game;

// The start-over question: the narration asks, then YES and NO appear. YES clears the child's
// place in the story (never the shirts won) and opens the first page; NO changes nothing.
class StartOver : public Screen {
 public:
  StartOver(Game& game, DisplayObject& root);
  void enter() override;

  void Page4Next();
  void PlayPage4TextA();
  void ResetStoryYES();
  void ResetStoryNO();

 private:
  void releaseAnswers();

  Game& game_;
  DisplayObject& yes_;
  DisplayObject& no_;
  DisplayObject& playNarration_;
  Visit<StartOver> visit_;
  PlayId question_ = 0;
};

}  // namespace md
