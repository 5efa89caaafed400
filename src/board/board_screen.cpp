#include "board/board_screen.h"

#include <cmath>

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {
namespace {

// The arrow's end angle for outcomes 1 to 6; the bonus (7 and 8) ends at 0.
constexpr double kEndAngle[9] = {0, 51, 103, 154, 206, 257, 308, 0, 0};
// Where a bonus pick turns the arrow, from 0.
constexpr double kPickAngle[7] = {0, 51, 103, 154, -154, -103, -51};

std::string sayHandle(int n) { return "MySay" + std::to_string(n) + "Sound"; }

}  // namespace

BoardScreen::BoardScreen(Game& game, DisplayObject& root)
    : game_(game),
      board_(require(root, "GameBoard", kScene)),
      layout_(board_, kScene),
      moves_(game, board_, layout_, kScene),
      spinner_(require(board_, "BigSpinner", kScene)),
      arrow_(require(spinner_, "Arrow", kScene)),
      face_(requireClip(spinner_, "Face", kScene)),
      upperZone_(require(spinner_, "SpinnerSwipe", kScene)),
      lowerZone_(require(spinner_, "SpinnerSwipe2", kScene)),
      bonus_{&require(spinner_, "Bonus1", kScene), &require(spinner_, "Bonus2", kScene),
             &require(spinner_, "Bonus3", kScene), &require(spinner_, "Bonus4", kScene),
             &require(spinner_, "Bonus5", kScene), &require(spinner_, "Bonus6", kScene)},
      activate_(require(board_, "Activate", kScene)),
      blackout_(require(board_, "Blackout", kScene)),
      backButton_(require(board_, "BackButton", kScene)),
      firstRun_(require(board_, "FirstRun", kScene)),
      visit_(game.runtime(), this) {}

void BoardScreen::enter() {
  RunState& s = game_.state();
  s.My_ComeBackMenu = 100;
  layout_.face(Facing::Right, game_.selectedShirt());
  game_.store().setValFN(ProgressStore::kPage, 1);
  game_.sounds().CheckMapMusic();
  if (s.My_FirstRun == 1) {
    visit_.onSoundEnd(game_.sounds().foreground("NarrationSpinAgainFirstRun"),
                      &BoardScreen::FirstSpin);
  } else {
    firstRun_.setVisible(false);
    game_.sounds().foreground("NarrationSpinAgain");
  }
  visit_.onPress(backButton_, &BoardScreen::BackToMainMenu);
  visit_.onPress(activate_, &BoardScreen::ResetBigSpinIntro);
  const ProgressStore& store = game_.store();
  layout_.ResetBoard(static_cast<int>(store.getValFN(ProgressStore::kLocation).value_or(-1)),
                     game_.selectedShirt(), store.getValFN(ProgressStore::kLostPoster) == 1,
                     s.My_LayerOrder);
  visit_.onFrame(&BoardScreen::KeepDorranInView);

  pulse_ = visit_.play(SequenceSpec()
                           .then(tween(spinner_).scaleTo(0.39, 0.5, ease::quartOut))
                           .then(tween(spinner_).scaleTo(0.36, 0.5, ease::quartOut))
                           .then(tween(spinner_).scaleTo(0.36, 1, ease::quartOut))
                           .onEnd(this, &BoardScreen::LoopSpinnerPulse));
  grow_ = visit_.sequence(SequenceSpec().then(tween(spinner_).scaleTo(1, 1.5, ease::quartOut)));
  hide_ =
      visit_.sequence(SequenceSpec()
                          .at(0, tween(spinner_).scaleTo(0.37, 1, ease::quintInOut))
                          .callAt(0.5, [this] { layout_.SortLayers(game_.state().My_LayerOrder); })
                          .onEnd(this, &BoardScreen::BeginMoves));
  moves_.build();
}

void BoardScreen::FirstSpin() {
  visit_.start(
      tween(firstRun_).fadeTo(0, 0.4, ease::quartOut).onEnd(this, &BoardScreen::RemoveFirstRun));
  firstRun_.setInputEnabled(false);
  firstRun_.setChildrenInputEnabled(false);
}

void BoardScreen::RemoveFirstRun() {
  game_.state().My_FirstRun = 0;
  firstRun_.setVisible(false);
}

void BoardScreen::LoopSpinnerPulse() { game_.runtime().tweener().restart(pulse_); }

void BoardScreen::ResetBigSpinIntro() {
  visit_.offPress(activate_, &BoardScreen::ResetBigSpinIntro);
  visit_.start(
      tween(arrow_).rotateTo(0, 0.4, ease::quartOut).onEnd(this, &BoardScreen::PlayBigSpinIntro));
}

void BoardScreen::PlayBigSpinIntro() {
  game_.runtime().tweener().stop(pulse_);
  layout_.LayerOrderSpin();
  game_.runtime().tweener().restart(grow_);
  visit_.onSwipe(upperZone_, &BoardScreen::onSpinnerSwipe);
  visit_.onSwipe(lowerZone_, &BoardScreen::onSpinnerSwipe2);
}

void BoardScreen::releaseZones() {
  visit_.offSwipe(upperZone_, &BoardScreen::onSpinnerSwipe);
  visit_.offSwipe(lowerZone_, &BoardScreen::onSpinnerSwipe2);
}

void BoardScreen::onSpinnerSwipe(int direction) {
  const int n = static_cast<int>(std::floor(game_.runtime().random().next() * 7)) + 1;
  game_.state().My_RandomSpin = n;
  if (direction != 0) spin(n, direction);
}

void BoardScreen::onSpinnerSwipe2(int direction) {
  const int n = static_cast<int>(std::floor(game_.runtime().random().next() * 8)) + 1;
  game_.state().My_RandomSpin = n;
  // The lower zone turns the other way for the same finger.
  if (direction != 0) spin(n, -direction);
}

void BoardScreen::spin(int n, int sense) {
  releaseZones();
  game_.sounds().foreground("MySpinnerSound");
  arrow_.setRotation(0);
  visit_.start(tween(arrow_)
                   .rotateTo(1080 * sense + kEndAngle[n], 3, ease::quartOut)
                   .onEnd(this, &BoardScreen::RandomSpinnerGo));
}

void BoardScreen::RandomSpinnerGo() {
  const int n = game_.state().My_RandomSpin;
  if (n >= 1 && n <= 6) {
    game_.state().My_RemainingMoves = n;
    visit_.onSoundEnd(game_.sounds().foreground(sayHandle(n)), &BoardScreen::RandomSpinnerJump);
    return;
  }
  game_.sounds().foreground("NarrationPickAnyNumber");
  for (auto* b : bonus_) b->setVisible(true);
  face_.gotoAndStop(3);
  constexpr void (BoardScreen::*kPicks[6])() = {&BoardScreen::BonusPick1, &BoardScreen::BonusPick2,
                                                &BoardScreen::BonusPick3, &BoardScreen::BonusPick4,
                                                &BoardScreen::BonusPick5, &BoardScreen::BonusPick6};
  for (int i = 0; i < 6; ++i) visit_.onPress(*bonus_[i], kPicks[i]);
}

void BoardScreen::BonusShutOffs() {
  for (auto* b : bonus_) b->setVisible(false);
  face_.gotoAndStop(2);
}

void BoardScreen::bonusPick(int k) {
  BonusShutOffs();
  game_.state().My_RandomSpin = k;
  game_.state().My_RemainingMoves = k;
  // Three whole turns count as none: the pick turns from 0.
  arrow_.setRotation(std::fmod(arrow_.rotation(), 360));
  visit_.start(tween(arrow_).rotateTo(kPickAngle[k], 0.5, ease::quartOut));
  visit_.onSoundEnd(game_.sounds().foreground(sayHandle(k)), &BoardScreen::RandomSpinnerJump);
}

void BoardScreen::BonusPick1() { bonusPick(1); }
void BoardScreen::BonusPick2() { bonusPick(2); }
void BoardScreen::BonusPick3() { bonusPick(3); }
void BoardScreen::BonusPick4() { bonusPick(4); }
void BoardScreen::BonusPick5() { bonusPick(5); }
void BoardScreen::BonusPick6() { bonusPick(6); }

void BoardScreen::RandomSpinnerJump() {
  blackout_.toIndex(0);
  const int n = game_.state().My_RandomSpin;
  if (n >= 1 && n <= 6) game_.runtime().tweener().restart(hide_);
}

void BoardScreen::BeginMoves() { moves_.BeginMoves(); }

void BoardScreen::BackToMainMenu() {
  game_.state().My_RemainingMoves = 0;
  game_.sounds().handOverToMenuSong();
  visit_.end();
  moves_.stop();
  game_.runtime().cancelTweensUnder(board_);
  game_.router().show("MainMenu");
}

void BoardScreen::KeepDorranInView() {
  layout_.KeepDorranInView();
  // He moves only in frames that run for it: by a tween, or by a handler.
  game_.runtime().nothingUntil(Runtime::kForever);
}

}  // namespace md
