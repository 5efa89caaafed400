#include "pages/page1800.h"

#include <string>

#include "pages/drag_table.h"

namespace md {
namespace {

using Handler = void (Page1800::*)();
constexpr Handler kDrags[3] = {&Page1800::MyAppleDrag<1>, &Page1800::MyAppleDrag<2>,
                               &Page1800::MyAppleDrag<3>};
constexpr Handler kDrops[3] = {&Page1800::MyAppleDrop<1>, &Page1800::MyAppleDrop<2>,
                               &Page1800::MyAppleDrop<3>};
constexpr Handler kResets[3] = {&Page1800::ResetApple<1>, &Page1800::ResetApple<2>,
                                &Page1800::ResetApple<3>};

// A missed apple drops straight down into the grass where it was let go, and stays there.
constexpr DragReturn kFall{std::nullopt, 727, 1, ease::bounceOut, "MyAppleDrop"};

// The frames of the eating: the pony at rest, and the last frame of one apple eaten.
constexpr int kIdle = 1;
constexpr int kEaten = 21;

// Dorran's faces: hungry at first, calm while the pony chews, happy after, sleepy once full.
constexpr int kHungry = 4;
constexpr int kCalm = 1;
constexpr int kHappy = 2;
constexpr int kSleepy = 8;

}  // namespace

Page1800::Page1800(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1800",
                {&Page1800::Page1800Next, &Page1800::TheNextArrowPage1800,
                 &Page1800::Page1800Complete, &Page1800::LeavePage1800}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      blink_(requireClip(page_, "Dorran.DorranEyes.Blink", scene_)),
      eatApple_(requireClip(page_, "EatApple", scene_)),
      dropZone_(require(page_, "DropZone", scene_)) {
  for (int i = 0; i < kApples; ++i) {
    const std::string name = "Apple" + std::to_string(i + 1);
    const DragRow& row = dragRow("Page1800", name);
    apples_[i] = std::make_unique<DragItem<Page1800>>(
        game, visit_, require(page_, name, scene_), row.centreLock, row.raise, row.limit, kFall,
        DragItem<Page1800>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page1800::resetVariables() { game_.state().My_AppleCount = 0; }

void Page1800::prepare() {
  resetVariables();
  expression_.gotoAndStop(kHungry);
  shirt_.gotoAndStop(game_.selectedShirt());
}

void Page1800::Page1800Next() {
  armReplay(text1_, &Page1800::PlayPage1800TextA);
  for (auto& apple : apples_) apple->arm();
}

void Page1800::PlayPage1800TextA() { replay(narrationA()); }

// Taken only on the zone, and only while the pony is not still chewing the one before.
void Page1800::drop(int n) {
  DragItem<Page1800>& apple = *apples_[n - 1];
  apple.letGo();
  if (!apple.dropTarget({&dropZone_}) || eatApple_.currentFrame() != kIdle) {
    apple.returnHome();
    return;
  }
  game_.runtime().stage().moveBeneathScreen(apple.object());
  game_.sounds().foreground("MyAppleCrunch");
  EatMyApple();
}

void Page1800::EatMyApple() {
  ++game_.state().My_AppleCount;
  expression_.gotoAndStop(kCalm);
  visit_.start(
      tween(eatApple_).frameTo(kEaten, 1, ease::quadOut).onEnd(this, &Page1800::AppleExpressions));
}

void Page1800::AppleExpressions() {
  eatApple_.gotoAndStop(kIdle);
  switch (game_.state().My_AppleCount) {
    case 1:
      expression_.gotoAndStop(kHappy);
      Page1800Part2();
      break;
    case 2:
      expression_.gotoAndStop(kHappy);
      break;
    case 3:
      expression_.gotoAndStop(kSleepy);
      blink_.gotoAndStop(1);
      break;
  }
}

void Page1800::Page1800Part2() { solved(&Page1800::PlayPage1800TextA); }

void Page1800::TheNextArrowPage1800() {
  armReplay(text2_, &Page1800::PlayPage1800TextB);
  raiseNextArrow();
}

void Page1800::PlayPage1800TextB() { replay(narrationB()); }

void Page1800::Page1800Complete() {
  resetVariables();
  completePage();
}

void Page1800::LeavePage1800() {
  resetVariables();
  leavePage();
}

}  // namespace md
