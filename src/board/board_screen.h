#pragma once

#include <array>

#include "board/board_layout.h"
#include "board/board_moves.h"
#include "platform/runtime/visit.h"
#include "shell/screen.h"

namespace md {

class Game;

// The board: Dorran on his square, the spinner that pulses until it is tapped, comes forward,
// spins on a swipe in either zone and announces the count (or offers any number), then shrinks
// away for the move. The back button leaves for the main menu at any moment.
class BoardScreen : public Screen {
 public:
  BoardScreen(Game& game, DisplayObject& root);
  void enter() override;

  void FirstSpin();
  void RemoveFirstRun();
  void BackToMainMenu();
  // Every frame: his size follows his height on the map.
  void KeepDorranInView();
  void LoopSpinnerPulse();
  void ResetBigSpinIntro();
  void PlayBigSpinIntro();
  void onSpinnerSwipe(int direction);
  void onSpinnerSwipe2(int direction);
  void RandomSpinnerGo();
  void BonusPick1();
  void BonusPick2();
  void BonusPick3();
  void BonusPick4();
  void BonusPick5();
  void BonusPick6();
  void BonusShutOffs();
  void RandomSpinnerJump();
  void BeginMoves();

 private:
  static constexpr const char* kScene = "Page1.json";

  // A swipe of the given sense (+1 clockwise, -1 counter-clockwise) with outcome n.
  void spin(int n, int sense);
  void bonusPick(int k);
  void releaseZones();

  Game& game_;
  DisplayObject& board_;
  BoardLayout layout_;
  BoardMoves moves_;
  DisplayObject& spinner_;
  DisplayObject& arrow_;
  Clip& face_;
  DisplayObject& upperZone_;
  DisplayObject& lowerZone_;
  std::array<DisplayObject*, 6> bonus_;
  DisplayObject& activate_;
  DisplayObject& blackout_;
  DisplayObject& backButton_;
  DisplayObject& firstRun_;
  Visit<BoardScreen> visit_;
  SequenceId pulse_ = 0;
  SequenceId grow_ = 0;
  SequenceId hide_ = 0;
};

}  // namespace md
