#include "pages/page2800.h"

#include <string>

#include "pages/drag_table.h"

namespace md {
namespace {

// Where each nut lies until it is held, and where a missed one bounces back to.
constexpr Point kHomes[Page2800::kNuts] = {{155, 562}, {973, 437}, {171, 348}};

// The squirrel on its perch, and leaning in to catch a nut that is held out.
constexpr Point kPerch{700, 524};
constexpr double kPerchRotation = 16;
constexpr Point kLeanIn{565, 335};
constexpr double kSwing = 0.75;
// How long it munches before it goes back to its perch.
constexpr double kMunch = 1;

constexpr int kOffered = 1;
constexpr int kFed = 2;

using Handler = void (Page2800::*)();
constexpr Handler kDrags[Page2800::kNuts] = {&Page2800::NutDrag<1>, &Page2800::NutDrag<2>,
                                             &Page2800::NutDrag<3>};
constexpr Handler kDrops[Page2800::kNuts] = {&Page2800::NutDrop<1>, &Page2800::NutDrop<2>,
                                             &Page2800::NutDrop<3>};
constexpr Handler kResets[Page2800::kNuts] = {&Page2800::ResetNut<1>, &Page2800::ResetNut<2>,
                                              &Page2800::ResetNut<3>};

}  // namespace

Page2800::Page2800(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2800",
                {&Page2800::Page2800Next, &Page2800::TheNextArrowPage2800,
                 &Page2800::Page2800Complete, &Page2800::LeavePage2800}),
      squirrel_(requireClip(page_, "Squirrel", scene_)),
      dropZone_(require(page_, "DropZone", scene_)) {
  for (int i = 0; i < kNuts; ++i) {
    const std::string name = "Nut" + std::to_string(i + 1);
    const DragRow& row = dragRow("Page2800", name);
    // A nut's turn never changes while it is held, so its way home moves only its position.
    nuts_[i] = std::make_unique<DragItem<Page2800>>(
        game, visit_, require(page_, name, scene_), row.centreLock, row.raise, row.limit,
        DragReturn{kHomes[i].x, kHomes[i].y, 0.5, ease::bounceOut, "MyNutDropSound"},
        DragItem<Page2800>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page2800::prepare() {
  game_.state().My_NutCount = 0;
  dropZone_.setVisible(false);
}

void Page2800::Page2800Next() {
  game_.sounds().foreground("MyLeavesShake");
  armReplay(text1_, &Page2800::PlayPage2800TextA);
  for (auto& nut : nuts_) nut->arm();
}

void Page2800::PlayPage2800TextA() { replay(narrationA()); }

// A nut held out: the catching zone shows and the squirrel leans in for it.
void Page2800::drag(int n) {
  squirrel_.gotoAndStop(kOffered);
  dropZone_.setVisible(true);
  nuts_[n - 1]->grab();
  visit_.start(tween(squirrel_)
                   .over(kSwing)
                   .ease(ease::elasticOut)
                   .to(Prop::X, kLeanIn.x)
                   .to(Prop::Y, kLeanIn.y)
                   .to(Prop::Rotation, 0));
}

void Page2800::drop(int n) {
  DragItem<Page2800>& nut = *nuts_[n - 1];
  nut.letGo();
  if (nut.dropTarget({&dropZone_})) {
    feed(n);
    return;
  }
  nut.returnHome();
  visit_.start(toPerch());
}

// The squirrel's way back to its perch; as the newer tween it takes the squirrel over from a
// lean-in still running, once its delay (if any) is over.
TweenSpec Page2800::toPerch() {
  return tween(squirrel_)
      .over(kSwing)
      .ease(ease::elasticOut)
      .to(Prop::X, kPerch.x)
      .to(Prop::Y, kPerch.y)
      .to(Prop::Rotation, kPerchRotation);
}

void Page2800::feed(int n) {
  for (auto& nut : nuts_) nut->disarm();
  eating_ = true;
  squirrel_.gotoAndStop(kFed);
  dropZone_.setVisible(false);  // the catching zone shows only while a nut is held out
  visit_.start(toPerch().delay(kMunch).onEnd(this, &Page2800::ResetNuts));
  game_.sounds().foreground("ChatterSound");
  DisplayObject& fed = nuts_[n - 1]->object();
  game_.runtime().stage().moveBeneathScreen(fed);
  fed.setVisible(false);
  ++game_.state().My_NutCount;
  CheckNutCount();
}

// No nut is taken while the squirrel munches and climbs back, not even one that was missed
// just before and comes home meanwhile: ResetNuts arms it with the others.
void Page2800::resetNut(int n) {
  if (!eating_) nuts_[n - 1]->arm();
  dropZone_.setVisible(false);
}

void Page2800::ResetNuts() {
  eating_ = false;
  for (auto& nut : nuts_) nut->arm();
}

void Page2800::CheckNutCount() {
  if (game_.state().My_NutCount == 1) Page2800Part2();
}

void Page2800::Page2800Part2() { solved(&Page2800::PlayPage2800TextA); }

void Page2800::TheNextArrowPage2800() {
  armReplay(text2_, &Page2800::PlayPage2800TextB);
  raiseNextArrow();
}

void Page2800::PlayPage2800TextB() { replay(narrationB()); }

void Page2800::Page2800Complete() { completePage(); }

void Page2800::LeavePage2800() { leavePage(); }

}  // namespace md
