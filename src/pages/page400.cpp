#include "pages/page400.h"

namespace md {
namespace {
constexpr int kHoldingTheBell = 2;  // the frame of BackArm with the forearm out
constexpr int kHappy = 2;
constexpr double kSwing = 15;  // degrees the forearm swings down to ring
}  // namespace

Page400::Page400(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page400",
                {&Page400::Page400Next, &Page400::TheNextArrowPage400, &Page400::Page400Complete,
                 &Page400::LeavePage400}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      backArm_(requireClip(page_, "Dorran.BackArm", scene_)),
      armOut_(require(page_, "Dorran.BackArm.ArmOut", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      pupils_(require(page_, "Dorran.DorranEyes.Pupils", scene_)),
      eyeColor_(require(page_, "Dorran.DorranEyes.EyeColor", scene_)) {}

void Page400::prepare() {
  // Presses pass through the shirt to the arm beneath it.
  shirt_.setInputEnabled(false);
  shirt_.setChildrenInputEnabled(false);
  backArm_.gotoAndStop(kHoldingTheBell);
  armOut_.setVisible(true);
  // He looks down at the bell in his hand.
  visit_.start(tween(eyeColor_).moveTo({2, 2}, 0.5, ease::bounceOut));
  visit_.start(tween(pupils_).moveTo({7, 6}, 0.5, ease::bounceOut));
  shirt_.gotoAndStop(game_.selectedShirt());
  ringBell_ = visit_.sequence(SequenceSpec()
                                  .then(tween(armOut_).rotateTo(kSwing, 0.25, ease::quintOut))
                                  .then(tween(armOut_).rotateTo(0, 0.5, ease::bounceOut))
                                  .then(tween(armOut_).rotateTo(kSwing, 0.25, ease::quintOut))
                                  .then(tween(armOut_).rotateTo(0, 0.5, ease::bounceOut))
                                  .onEnd(this, &Page400::ResetRingBellButton));
}

void Page400::Page400Next() {
  armReplay(text1_, &Page400::PlayPage400TextA);
  visit_.onPress(armOut_, &Page400::RingMibbetBell);
}

void Page400::PlayPage400TextA() { replay(narrationA()); }

void Page400::RingMibbetBell() {
  visit_.offPress(armOut_, &Page400::RingMibbetBell);
  game_.sounds().foreground("RingTheBell");
  game_.runtime().tweener().restart(ringBell_);
}

void Page400::ResetRingBellButton() {
  visit_.onPress(armOut_, &Page400::RingMibbetBell);
  expression_.gotoAndStop(kHappy);
  // Only the first ring solves the page: by any later one, Text2 has begun to show.
  if (text2_.alpha() == 0) Page400Part2();
}

void Page400::Page400Part2() { solved(&Page400::PlayPage400TextA); }

void Page400::TheNextArrowPage400() {
  armReplay(text2_, &Page400::PlayPage400TextB);
  raiseNextArrow();
}

void Page400::PlayPage400TextB() { replay(narrationB()); }

void Page400::Page400Complete() { completePage(); }

void Page400::LeavePage400() { leavePage(); }

}  // namespace md
