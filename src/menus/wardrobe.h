#pragma once

#include <array>

#include "platform/runtime/visit.h"
#include "platform/scene/clip.h"
#include "shell/screen.h"

namespace md {

class Game;

// The wardrobe: thirty shirts on pickers, those won answering; choosing one glides the highlight
// onto it, dresses Dorran, turns his eyes to its row and stores the choice at once.
class Wardrobe : public Screen {
 public:
  static constexpr int kShirts = 30;

  Wardrobe(Game& game, DisplayObject& root);
  void enter() override;

  // ActivateShirt1 to ActivateShirt30: one press handler per picker, all driven by the grid.
  template <int N>
  void ActivateShirt() {
    activateShirt(N);
  }
  void ResetShirtFace();
  void PlayShirtMenu();
  void ShirtHowToWin();
  void LeavePage3();

 private:
  void activateShirt(int n);

  Game& game_;
  DisplayObject& root_;
  std::array<Clip*, kShirts> pickers_{};
  DisplayObject& highlight_;
  Clip& shirt_;
  Clip& expression_;
  DisplayObject& pupils_;
  DisplayObject& eyeColor_;
  DisplayObject& howTo_;
  DisplayObject& playNarration_;
  Clip& backArrow_;
  Visit<Wardrobe> visit_;
};

}  // namespace md
