#pragma once

#include "platform/runtime/visit.h"
#include "platform/scene/clip.h"
#include "shell/screen.h"

namespace md {

class Game;

// The main menu: Play starts or resumes the story; the logo spinner turns while Dorran's and
// Mibbet's eyes follow it; the menu slides down to the maker's panel and back; the wardrobe
// and the start-over controls open their screens.
class MainMenu : public Screen {
 public:
  MainMenu(Game& game, DisplayObject& root);
  void enter() override;
  std::vector<std::string> leadsTo() const override { return {playLeadsTo()}; }

 private:
  void SpinLogo();
  void ActivatemyMenuSpinner();
  void GotoGameBoard();
  void SlideBrisklaneDown();
  void SlideBrisklaneUp();
  void ResetStory();
  void ShirtSelectGo();

  // The first page for a story not begun, else the find-place screen.
  std::string playLeadsTo() const;
  void armControls();
  void releaseControls();

  Game& game_;
  DisplayObject& root_;
  DisplayObject& slider_;
  DisplayObject& spinner_;
  DisplayObject& arrow_;
  DisplayObject& play_;
  DisplayObject& brisklane_;
  DisplayObject& startOver_;
  DisplayObject& slideClose_;
  DisplayObject& shirtSelect_;
  Clip& shirt_;
  Clip& expression_;
  DisplayObject& dorranPupils_;
  DisplayObject& dorranEyeColor_;
  DisplayObject& mibbetPupils_;
  DisplayObject& mibbetEyeColor_;
  Clip& promo_;
  Visit<MainMenu> visit_;
  SequenceId spin_ = 0;
};

}  // namespace md
