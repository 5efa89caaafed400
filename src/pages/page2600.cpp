#include "pages/page2600.h"

#include <string>

#include "pages/drag_table.h"

namespace md {

Page2600::Page2600(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2600",
                {&Page2600::Page2600Next, &Page2600::TheNextArrowPage2600,
                 &Page2600::Page2600Complete, &Page2600::LeavePage2600}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      head_(requireClip(page_, "Dorran.Head", scene_)),
      backArm_(requireClip(page_, "Dorran.BackArm", scene_)),
      umbrellaDown_(require(page_, "UmbrellaDown", scene_)),
      hit_(require(umbrellaDown_, "Hit", scene_)),
      dropZone_(require(page_, "DropZone", scene_)),
      umbrellaUp_(require(page_, "UmbrellaUp", scene_)),
      umbrellaMask_(require(page_, "UmbrellaMask", scene_)),
      rainMask_(require(page_, "RainMask", scene_)),
      shelteredRain_{},
      umbrellaItem_(game, visit_, umbrellaDown_, dragRow("Page2600", "UmbrellaDown"),
                    {&Page2600::MyUmbrellaDownDrag, &Page2600::MyUmbrellaDownDrop,
                     &Page2600::ResetUmbrellaDown}) {
  DisplayObject& rain = require(page_, "RainGraphic", scene_);
  for (int i = 0; i < 4; ++i) {
    shelteredRain_[i] = &requireClip(rain, "Rain" + std::to_string(i + 4), scene_);
  }
}

// Dorran looks up worried into the rain, his hand empty.
void Page2600::prepare() {
  expression_.gotoAndStop(6);
  head_.gotoAndStop(2);
  shirt_.gotoAndStop(game_.selectedShirt());
  umbrellaMask_.setVisible(false);
  backArm_.gotoAndStop(1);
  umbrellaUp_.setVisible(false);
}

// The rain loop starts with narration A and plays until the page is left.
void Page2600::startNarrationA() {
  narrate(narrationA(), &Page2600::Page2600Next);
  game_.sounds().startRain();
}

void Page2600::Page2600Next() {
  armReplay(text1_, &Page2600::PlayPage2600TextA);
  umbrellaItem_.arm();
  visit_.onFrame(&Page2600::UmbrellaHit);
}

void Page2600::PlayPage2600TextA() { replay(narrationA()); }

// Taken up, the umbrella turns on its side as it follows the finger; once the turn is over it
// can be taken again, even while it is held, so that it can be caught on its way home.
void Page2600::MyUmbrellaDownDrag() {
  umbrellaItem_.grab();
  visit_.start(tween(umbrellaDown_)
                   .rotateTo(kCarried, 0.75, ease::bounceOut)
                   .onEnd(this, &Page2600::ResetUmbrellaDown));
}

// Home it springs, upright again; a turn not yet over loses its rotation to this return, so an
// umbrella let go early is armed only once it is home.
void Page2600::MyUmbrellaDownDrop() {
  umbrellaItem_.letGo();
  visit_.start(tween(umbrellaDown_)
                   .over(0.75)
                   .ease(ease::bounceOut)
                   .to(Prop::X, kUmbrellaHome.x)
                   .to(Prop::Y, kUmbrellaHome.y)
                   .to(Prop::Rotation, 0)
                   .onEnd(this, &Page2600::ResetUmbrellaDown));
  game_.sounds().foreground("MyUmbrellaDrop");
}

void Page2600::ResetUmbrellaDown() { umbrellaItem_.arm(); }

bool Page2600::handReached() const {
  const auto handle = hit_.bounds();
  const auto hand = dropZone_.bounds();
  return handle && hand && handle->overlaps(*hand);
}

// The handle reaches Dorran's hand, carried or springing home: the umbrella opens at once, the
// finger may still be down; narration B waits for the opening sound to end.
void Page2600::UmbrellaHit() {
  if (!handReached()) return;
  visit_.offFrame(&Page2600::UmbrellaHit);
  umbrellaItem_.letGo();
  rainMask_.setY(kRainMaskOpen);
  narrate("MyUmbrellaOpen", &Page2600::Page2600Part2);
  backArm_.gotoAndStop(3);
  expression_.gotoAndStop(2);
  umbrellaUp_.setVisible(true);
  umbrellaDown_.setVisible(false);
  umbrellaMask_.setVisible(true);
  for (Clip* rain : shelteredRain_) {
    rain->stop();
    rain->setVisible(false);
  }
}

void Page2600::Page2600Part2() { solved(&Page2600::PlayPage2600TextA); }

void Page2600::TheNextArrowPage2600() {
  armReplay(text2_, &Page2600::PlayPage2600TextB);
  raiseNextArrow();
}

void Page2600::PlayPage2600TextB() { replay(narrationB()); }

// The rain sound fades over the first second of the next screen, and then stops.
void Page2600::stopRain() { game_.sounds().fadeOut(Sounds::Channel::Rain, 1, &Sounds::KillRain); }

void Page2600::Page2600Complete() {
  stopRain();
  completePage();
}

void Page2600::LeavePage2600() {
  stopRain();
  leavePage();
}

}  // namespace md
