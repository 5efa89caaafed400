#include "pages/page1000.h"

#include <iterator>

namespace md {
namespace {

// The giraffe's neck cranks up, its head stretches higher, comes back, and both settle home.
struct GiraffeStep {
  double neck, head;
};
constexpr GiraffeStep kGiraffeSteps[] = {{13, -82}, {13, -169}, {13, -82}, {108, 14}};
constexpr double kGiraffeMove = 0.4;
constexpr double kGiraffePause = 0.5;

constexpr double kMouseTurn = 600;
constexpr double kMouseRun = 5;

// The spaceman's waves, each after a pause; the last lowers his arm.
constexpr double kWaves[] = {-21, 12, -21, 50};
constexpr double kWaveMove = 0.25;
constexpr double kWavePause = 0.25;
constexpr double kLidOpen = 0;
constexpr double kLidShut = -151;
constexpr double kGuyOut = -139;
constexpr double kGuyIn = -39;
constexpr double kGuyAfterLid = 0.25;  // he rises once the lid has begun to open
constexpr double kRocketMove = 0.4;

}  // namespace

Page1000::Page1000(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1000",
                {&Page1000::Page1000Next, &Page1000::TheNextArrowPage1000,
                 &Page1000::Page1000Complete, &Page1000::LeavePage1000}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      giraffe_(require(page_, "Giraffe", scene_)),
      neck_(require(giraffe_, "Neck", scene_)),
      head_(require(giraffe_, "Head", scene_)),
      mouse_(require(page_, "MyMouse", scene_)),
      wheel_(require(mouse_, "Wheel", scene_)),
      legs1_(require(mouse_, "Legs1", scene_)),
      legs2_(require(mouse_, "Legs2", scene_)),
      rocket_(require(page_, "Rocket", scene_)),
      lid_(require(rocket_, "Lid", scene_)),
      guy_(require(rocket_, "Guy", scene_)),
      arm_(require(guy_, "Arm", scene_)) {}

void Page1000::prepare() {
  game_.state().My_ToyStoreSolved = 0;
  shirt_.gotoAndStop(game_.selectedShirt());

  SequenceSpec giraffe;
  for (size_t i = 0; i < std::size(kGiraffeSteps); ++i) {
    const GiraffeStep& step = kGiraffeSteps[i];
    const double pause = i == 0 ? 0 : kGiraffePause;
    giraffe.together({tween(neck_)
                          .yTo(step.neck, kGiraffeMove, ease::bounceOut)
                          .delay(pause)
                          .onStart(this, &Page1000::PlayMyGiraffeSound),
                      tween(head_).yTo(step.head, kGiraffeMove, ease::bounceOut).delay(pause)});
  }
  giraffeTimeline_ = visit_.sequence(giraffe.onEnd(this, &Page1000::ResetGiraffe));

  mouseTimeline_ =
      visit_.sequence(SequenceSpec()
                          .at(0, tween(wheel_).rotateTo(kMouseTurn, kMouseRun, ease::quintOut))
                          .at(0, tween(legs2_).rotateTo(kMouseTurn, kMouseRun, ease::quintOut))
                          .at(0, tween(legs1_).rotateTo(kMouseTurn, kMouseRun, ease::quintOut))
                          .onEnd(this, &Page1000::ResetMyMouse));

  SequenceSpec rocket;
  rocket.together({tween(lid_)
                       .rotateTo(kLidOpen, kRocketMove, ease::bounceOut)
                       .onStart(this, &Page1000::PlayMyRocketSound),
                   tween(guy_).yTo(kGuyOut, kRocketMove, ease::bounceOut).delay(kGuyAfterLid)});
  for (double wave : kWaves) {
    rocket.then(tween(arm_)
                    .rotateTo(wave, kWaveMove, ease::bounceOut)
                    .delay(kWavePause)
                    .onStart(this, &Page1000::PlayMyRocketSound));
  }
  rocket.together({tween(lid_)
                       .rotateTo(kLidShut, kRocketMove, ease::bounceOut)
                       .onStart(this, &Page1000::PlayMyRocketSound),
                   tween(guy_).yTo(kGuyIn, kRocketMove, ease::bounceOut)});
  rocketTimeline_ = visit_.sequence(rocket.onEnd(this, &Page1000::ResetRocket));
}

void Page1000::Page1000Next() {
  armReplay(text1_, &Page1000::PlayPage1000TextA);
  visit_.onPress(rocket_, &Page1000::PlayMyRocket);
  visit_.onPress(giraffe_, &Page1000::PlayMyGiraffe);
  visit_.onPress(mouse_, &Page1000::PlayMyMouse);
}

void Page1000::PlayPage1000TextA() { replay(narrationA()); }

void Page1000::perform(DisplayObject& toy, Op tap, SequenceId performance) {
  visit_.offPress(toy, tap);
  game_.runtime().tweener().restart(performance);
}

void Page1000::performed(DisplayObject& toy, Op tap) {
  CheckToyStore();
  visit_.onPress(toy, tap);
}

void Page1000::PlayMyGiraffe() { perform(giraffe_, &Page1000::PlayMyGiraffe, giraffeTimeline_); }

void Page1000::PlayMyMouse() {
  game_.sounds().foreground("MyMouseWheel");
  perform(mouse_, &Page1000::PlayMyMouse, mouseTimeline_);
}

void Page1000::PlayMyRocket() { perform(rocket_, &Page1000::PlayMyRocket, rocketTimeline_); }

void Page1000::PlayMyGiraffeSound() { game_.sounds().foreground("MyRatchet"); }

void Page1000::PlayMyRocketSound() { game_.sounds().foreground("MyMetalClick"); }

void Page1000::ResetGiraffe() { performed(giraffe_, &Page1000::PlayMyGiraffe); }

void Page1000::ResetMyMouse() { performed(mouse_, &Page1000::PlayMyMouse); }

void Page1000::ResetRocket() { performed(rocket_, &Page1000::PlayMyRocket); }

void Page1000::CheckToyStore() {
  int& toyStoreSolved = game_.state().My_ToyStoreSolved;
  if (toyStoreSolved != 0) return;
  toyStoreSolved = 1;
  Page1000Part2();
}

void Page1000::Page1000Part2() { solved(&Page1000::PlayPage1000TextA); }

void Page1000::TheNextArrowPage1000() {
  armReplay(text2_, &Page1000::PlayPage1000TextB);
  raiseNextArrow();
}

void Page1000::PlayPage1000TextB() { replay(narrationB()); }

void Page1000::Page1000Complete() {
  game_.state().My_ToyStoreSolved = 0;
  completePage();
}

void Page1000::LeavePage1000() {
  game_.state().My_ToyStoreSolved = 0;
  leavePage();
}

}  // namespace md
