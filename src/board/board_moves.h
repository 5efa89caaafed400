#pragma once

#include <string>

#include "board/board_layout.h"
#include "board/step_table.h"
#include "platform/runtime/visit.h"

namespace md {

class Game;

// Dorran's walk over the board once the spinner has given a number: square by square from the
// step table, the six routes, the landing's store writes, the chime and the page it opens.
class BoardMoves {
 public:
  BoardMoves(Game& game, DisplayObject& board, BoardLayout& layout, const std::string& scene);

  // The route sequences, paused, afresh on every visit.
  void build();
  void BeginMoves();
  void DowntheSlide();
  // The family MoveToSquare1 to MoveToSquare30, one table driving them all.
  void MoveToSquare(int square);
  void ShortCutTo11();
  void ShortCutTo4();
  void ShortCutTo18();
  void PlayWagonSound();
  void HoldPresent();
  void HoldBell();
  void YouLanded();
  void LandedChimeEnded();
  // Ends everything a move has under way: its sequences, tweens and the chime's page jump.
  void stop() { visit_.end(); }

 private:
  void step(int square);
  void pass(const Step& s);
  void land(const Step& s);
  void landOnRoute(const Square& sq, const Step& s);
  void walk(const Step& s, Point to, void (BoardMoves::*then)());
  void extra(StepExtra e);
  void fadeAwayAndBack(DisplayObject& prop);
  void pickUp(DisplayObject& prop, void (BoardMoves::*hold)());
  void store(int location, int page);
  void storeLocation(int location);
  void nextStep();
  DisplayObject& find(const char* path);

  Game& game_;
  DisplayObject& board_;
  BoardLayout& layout_;
  std::string scene_;
  DisplayObject& boy_;
  Clip& head_;
  Clip& arm_;
  Visit<BoardMoves> visit_;
  int current_ = 0;  // the square the step now running goes onto
  SequenceId wagonRide_ = 0;
  SequenceId tractor_ = 0;
  SequenceId bridgeOut_ = 0;
  SequenceId skateboard_ = 0;
};

}  // namespace md
