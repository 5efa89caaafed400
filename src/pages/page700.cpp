#include "pages/page700.h"

#include "pages/drag_table.h"

namespace md {
namespace {

constexpr void (Page700::*kDrags[3])() = {&Page700::MyBox1Drag, &Page700::MyBox2Drag,
                                          &Page700::MyBox3Drag};
constexpr void (Page700::*kDrops[3])() = {&Page700::MyBox1Drop, &Page700::MyBox2Drop,
                                          &Page700::MyBox3Drop};
constexpr void (Page700::*kResets[3])() = {&Page700::ResetBox1, &Page700::ResetBox2,
                                           &Page700::ResetBox3};
constexpr void (Page700::*kLiftOffs[3])() = {&Page700::BoxLiftOff1, &Page700::BoxLiftOff2,
                                             &Page700::BoxLiftOff3};

// Where the fox hides once two different boxes are touched, tried in this order.
struct FoxPlace {
  int touchedA, touchedB, hides;  // box numbers, 1-based
  double x;
};
constexpr FoxPlace kFoxPlaces[] = {{1, 2, 3, 911}, {1, 3, 2, 587}, {2, 3, 1, 255}};

}  // namespace

Page700::Page700(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page700",
                {&Page700::Page700Next, &Page700::TheNextArrowPage700, &Page700::Page700Complete,
                 &Page700::LeavePage700}),
      boxes_{&require(page_, "Box1", scene_), &require(page_, "Box2", scene_),
             &require(page_, "Box3", scene_)},
      fox_(require(page_, "Fox", scene_)),
      foxHead_(require(fox_, "Head", scene_)),
      foxTail_(require(fox_, "Tail", scene_)) {
  for (int i = 0; i < 3; ++i) {
    items_[i] = std::make_unique<DragItem<Page700>>(
        game, visit_, *boxes_[i], dragRow("Page700", boxes_[i]->name()),
        DragItem<Page700>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page700::resetVariables() {
  RunState& s = game_.state();
  s.My_FoxBox1 = s.My_FoxBox2 = s.My_FoxBox3 = s.My_FoxBoxSolved = 0;
  fox_.setAlpha(0);
}

void Page700::prepare() {
  resetVariables();
  wag_ = visit_.sequence(SequenceSpec()
                             .at(0, tween(foxHead_).rotateTo(34, 0.25, ease::quintOut))
                             .at(0, tween(foxTail_).rotateTo(51, 0.5, ease::quintOut))
                             .at(1, tween(foxHead_).rotateTo(0, 1, ease::quintOut))
                             .at(1, tween(foxTail_).rotateTo(0, 1, ease::quintOut))
                             .onEnd(this, &Page700::ResetFox));
}

void Page700::Page700Next() {
  armReplay(text1_, &Page700::PlayPage700TextA);
  for (auto& item : items_) item->arm();
}

void Page700::PlayPage700TextA() { replay(narrationA()); }

void Page700::drag(int n) {
  RunState& s = game_.state();
  (n == 1 ? s.My_FoxBox1 : n == 2 ? s.My_FoxBox2 : s.My_FoxBox3) = 1;
  CheckFox();
  items_[n - 1]->grab();
}

void Page700::MyBox1Drag() { drag(1); }
void Page700::MyBox2Drag() { drag(2); }
void Page700::MyBox3Drag() { drag(3); }

void Page700::CheckFox() {
  RunState& s = game_.state();
  const int touched[3] = {s.My_FoxBox1, s.My_FoxBox2, s.My_FoxBox3};
  for (const FoxPlace& p : kFoxPlaces) {
    if (s.My_FoxBoxSolved != 0) return;
    if (!touched[p.touchedA - 1] || !touched[p.touchedB - 1]) continue;
    visit_.onFrame(kLiftOffs[p.hides - 1]);
    s.My_FoxBoxSolved = 1;
    fox_.setX(p.x);
    fox_.setAlpha(1);
    // Above the two touched boxes, beneath the one that hides it.
    boxes_[p.touchedA - 1]->toTop();
    boxes_[p.touchedB - 1]->toTop();
    fox_.toTop();
    boxes_[p.hides - 1]->toTop();
  }
}

void Page700::MyBox1Drop() { items_[0]->letGo(), items_[0]->returnHome(); }
void Page700::MyBox2Drop() { items_[1]->letGo(), items_[1]->returnHome(); }
void Page700::MyBox3Drop() { items_[2]->letGo(), items_[2]->returnHome(); }

void Page700::ResetBox1() { items_[0]->arm(); }
void Page700::ResetBox2() { items_[1]->arm(); }
void Page700::ResetBox3() { items_[2]->arm(); }

void Page700::liftOff(int n) {
  if (!(boxes_[n - 1]->y() < kLiftOff)) return;
  visit_.offFrame(kLiftOffs[n - 1]);
  items_[n - 1]->letGo();
  win(n);
}

void Page700::BoxLiftOff1() { liftOff(1); }
void Page700::BoxLiftOff2() { liftOff(2); }
void Page700::BoxLiftOff3() { liftOff(3); }

void Page700::win(int n) {
  visit_.start(tween(*boxes_[n - 1]).yTo(-193, 1, ease::quintOut));
  Page700Part2();
}

void Page700::MyBox1DragWin() { win(1); }
void Page700::MyBox2DragWin() { win(2); }
void Page700::MyBox3DragWin() { win(3); }

void Page700::Page700Part2() { solved(&Page700::PlayPage700TextA); }

void Page700::TheNextArrowPage700() {
  armReplay(text2_, &Page700::PlayPage700TextB);
  raiseNextArrow();
  MyFoxButton();
}

void Page700::PlayPage700TextB() { replay(narrationB()); }

void Page700::MyFoxButton() {
  visit_.offPress(fox_, &Page700::MyFoxButton);
  game_.sounds().foreground("MyLittleFox");
  game_.runtime().tweener().restart(wag_);
}

void Page700::ResetFox() { visit_.onPress(fox_, &Page700::MyFoxButton); }

void Page700::Page700Complete() {
  resetVariables();
  completePage();
}

void Page700::LeavePage700() {
  resetVariables();
  leavePage();
}

}  // namespace md
