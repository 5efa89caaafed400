/*
 * Turns presses on the ball and swipes on the star into tweens. The ball's press handler comes off
 * for the length of its hop and goes back on when the hop ends.
 */
#include "shell/test_screen.h"

#include "platform/scene/scene_file.h"

namespace md {

TestScreen::TestScreen(Runtime& rt, DisplayObject& root)
    : rt_(rt),
      ball_(requireClip(root, "Ball", "Test.json")),
      star_(require(root, "Star", "Test.json")),
      visit_(rt, this) {}

void TestScreen::enter() {
  visit_.onPress(ball_, &TestScreen::BallPressed);
  visit_.onSwipe(star_, &TestScreen::StarSwiped);
}

void TestScreen::BallPressed() {
  ++taps_;
  // A press in mid-hop would read a raised y and take it for the place to land.
  visit_.offPress(ball_, &TestScreen::BallPressed);
  // Frames count from 1 and the last wraps round: of 3 frames, 3 % 3 + 1 = 1.
  ball_.gotoAndStop(ball_.currentFrame() % ball_.totalFrames() + 1);
  const double y = ball_.y();
  visit_.play(SequenceSpec()
                  .then(tween(ball_).yTo(y - 160, 0.35, ease::quadOut))
                  .then(tween(ball_).yTo(y, 0.6, ease::bounceOut))
                  .onEnd(this, &TestScreen::BallLanded));
}

void TestScreen::BallLanded() { visit_.onPress(ball_, &TestScreen::BallPressed); }

void TestScreen::StarSwiped(int direction) {
  ++spins_;
  const double turn = direction == 0 ? 0 : 360.0 * direction;
  visit_.start(tween(star_).rotateTo(star_.rotation() + turn, 1.0, ease::backOut));
}

}  // namespace md
