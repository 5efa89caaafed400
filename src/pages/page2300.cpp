#include "pages/page2300.h"

#include <utility>

#include "pages/drag_table.h"

namespace md {
namespace {

constexpr int kWondering = 5;
constexpr int kHappy = 2;

// Each bush by its home on its track.
constexpr std::pair<const char*, double> kHomes[] = {
    {"Thorns1", 141}, {"Thorns2", 301}, {"Thorns3", 601}, {"Thorns4", 787}, {"Thorns5", 908}};

// Held past one of these, a bush tumbles away off that side.
constexpr double kLeftEdge = 145;
constexpr double kRightEdge = 975;

// Where a bush tumbles to, and how far it turns on the way.
struct FlyOff {
  double x, rotation;
};
constexpr FlyOff kOffLeft{-500, -300};
constexpr FlyOff kOffRight{1670, 300};

using Handler = void (Page2300::*)();
constexpr Handler kDrags[] = {&Page2300::MyThornsDrag<1>, &Page2300::MyThornsDrag<2>,
                              &Page2300::MyThornsDrag<3>, &Page2300::MyThornsDrag<4>,
                              &Page2300::MyThornsDrag<5>};
constexpr Handler kFades[] = {&Page2300::ThornsFade<1>, &Page2300::ThornsFade<2>,
                              &Page2300::ThornsFade<3>, &Page2300::ThornsFade<4>,
                              &Page2300::ThornsFade<5>};
constexpr Handler kDrops[] = {&Page2300::MyThornsDrop<1>, &Page2300::MyThornsDrop<2>,
                              &Page2300::MyThornsDrop<3>, &Page2300::MyThornsDrop<4>,
                              &Page2300::MyThornsDrop<5>};
constexpr Handler kResets[] = {&Page2300::ResetThorns<1>, &Page2300::ResetThorns<2>,
                               &Page2300::ResetThorns<3>, &Page2300::ResetThorns<4>,
                               &Page2300::ResetThorns<5>};

}  // namespace

Page2300::Page2300(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2300",
                {&Page2300::Page2300Next, &Page2300::TheNextArrowPage2300,
                 &Page2300::Page2300Complete, &Page2300::LeavePage2300}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)) {
  for (int i = 0; i < kBushes; ++i) {
    const auto [name, home] = kHomes[i];
    const DragRow& row = dragRow("Page2300", name);
    Bush& b = bushes_[i];
    b.object = &require(page_, name, scene_);
    // A bush let go between the edges springs back along its track.
    b.item = std::make_unique<DragItem<Page2300>>(
        game, visit_, *b.object, row.centreLock, row.raise, row.limit,
        DragReturn{home, std::nullopt, 0.5, ease::elasticOut, "MyThornbush"},
        DragItem<Page2300>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page2300::prepare() {
  expression_.gotoAndStop(kWondering);
  shirt_.gotoAndStop(game_.selectedShirt());
}

void Page2300::Page2300Next() {
  armReplay(text1_, &Page2300::PlayPage2300TextA);
  for (Bush& b : bushes_) b.item->arm();
  visit_.onFrame(&Page2300::CheckThornss);
}

void Page2300::PlayPage2300TextA() { replay(narrationA()); }

void Page2300::drag(int n) {
  bushes_[n - 1].item->grab();
  visit_.onFrame(kFades[n - 1]);
}

void Page2300::fade(int n) {
  Bush& b = bushes_[n - 1];
  const double x = b.object->x();
  if (x >= kLeftEdge && x <= kRightEdge) return;
  // Gone for good, although the finger may still be down: the later release does nothing.
  visit_.offFrame(kFades[n - 1]);
  b.item->letGo();
  const FlyOff& off = x < kLeftEdge ? kOffLeft : kOffRight;
  visit_.start(tween(*b.object)
                   .over(1)
                   .to(Prop::X, off.x)
                   .to(Prop::Rotation, off.rotation)
                   .to(Prop::Alpha, 0));
  game_.sounds().foreground("MyThornbush");
}

void Page2300::drop(int n) {
  Bush& b = bushes_[n - 1];
  b.item->letGo();
  b.item->returnHome();
  visit_.offFrame(kFades[n - 1]);
}

// Solved as soon as the last bush has begun to tumble, while it is still on its way.
void Page2300::CheckThornss() {
  for (const Bush& b : bushes_) {
    if (b.object->alpha() == 1) return;
  }
  visit_.offFrame(&Page2300::CheckThornss);
  Page2300Part2();
}

void Page2300::Page2300Part2() {
  expression_.gotoAndStop(kHappy);
  solved(&Page2300::PlayPage2300TextA);
}

void Page2300::TheNextArrowPage2300() {
  armReplay(text2_, &Page2300::PlayPage2300TextB);
  raiseNextArrow();
}

void Page2300::PlayPage2300TextB() { replay(narrationB()); }

void Page2300::Page2300Complete() { completePage(); }

void Page2300::LeavePage2300() { leavePage(); }

}  // namespace md
