#include "pages/page2400.h"

#include "pages/drag_table.h"

namespace md {
namespace {

// Where each board belongs in the fence, and where it lies fallen, slanted in the grass.
struct BoardPlace {
  const char* board;
  Point place;
  Point home;
  double homeRotation;
};
constexpr BoardPlace kPlaces[Page2400::kBoards] = {
    {"Board1", {649, 454}, {243, 623}, -41},
    {"Board2", {806, 488}, {175, 625}, -62},
};

using Handler = void (Page2400::*)();
constexpr Handler kDrags[Page2400::kBoards] = {&Page2400::MyBoardDrag<1>,
                                               &Page2400::MyBoardDrag<2>};
constexpr Handler kDrops[Page2400::kBoards] = {&Page2400::MyBoardDrop<1>,
                                               &Page2400::MyBoardDrop<2>};
constexpr Handler kResets[Page2400::kBoards] = {&Page2400::ResetBoard<1>, &Page2400::ResetBoard<2>};

}  // namespace

Page2400::Page2400(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2400",
                {&Page2400::Page2400Next, &Page2400::TheNextArrowPage2400,
                 &Page2400::Page2400Complete, &Page2400::LeavePage2400}),
      dropZone_(require(page_, "DropZone", scene_)),
      fallenShadow_(require(page_, "FallenShadow", scene_)) {
  for (int i = 0; i < kBoards; ++i) {
    Board& b = boards_[i];
    b.object = &require(page_, kPlaces[i].board, scene_);
    b.item = std::make_unique<DragItem<Page2400>>(
        game, visit_, *b.object, dragRow("Page2400", kPlaces[i].board),
        DragItem<Page2400>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page2400::Page2400Next() {
  armReplay(text1_, &Page2400::PlayPage2400TextA);
  for (Board& b : boards_) b.item->arm();
  visit_.onFrame(&Page2400::CheckBoards);
}

void Page2400::PlayPage2400TextA() { replay(narrationA()); }

// The board stands up in the hand; the zone comes above all the page's art and the board above
// it, so that nothing but the board can lie over the zone.
void Page2400::drag(int n) {
  Board& b = boards_[n - 1];
  visit_.start(tween(*b.object).rotateTo(0, 0.5));
  dropZone_.toTop();
  b.item->grab();
}

void Page2400::drop(int n) {
  Board& b = boards_[n - 1];
  const BoardPlace& p = kPlaces[n - 1];
  b.item->letGo();
  if (b.item->dropTarget({&dropZone_})) {
    // Into its gap, for good: it is never armed again.
    b.laid = true;
    visit_.start(tween(*b.object)
                     .over(0.5)
                     .ease(ease::bounceOut)
                     .to(Prop::X, p.place.x)
                     .to(Prop::Y, p.place.y)
                     .to(Prop::Rotation, 0));
    game_.sounds().foreground("MyWood2");
    return;
  }
  visit_.start(tween(*b.object)
                   .over(1)
                   .ease(ease::bounceOut)
                   .to(Prop::X, p.home.x)
                   .to(Prop::Y, p.home.y)
                   .to(Prop::Rotation, p.homeRotation)
                   .onEnd(this, kResets[n - 1]));
  game_.sounds().foreground("MyWood1");
}

// Solved on the frame the second board comes to rest in its place, not when it is let go: a
// board held over its place, or still bouncing into it, does not count.
void Page2400::CheckBoards() {
  for (int i = 0; i < kBoards; ++i) {
    const Board& b = boards_[i];
    const Point at = b.object->position();
    if (!b.laid || at.x != kPlaces[i].place.x || at.y != kPlaces[i].place.y) return;
  }
  visit_.offFrame(&Page2400::CheckBoards);
  Page2400Part2();
}

// Both boards are up: nothing lies on the grass any more, not even their shadow.
void Page2400::Page2400Part2() {
  visit_.start(tween(fallenShadow_).fadeTo(0, 0.5, ease::quintInOut));
  solved(&Page2400::PlayPage2400TextA);
}

void Page2400::TheNextArrowPage2400() {
  armReplay(text2_, &Page2400::PlayPage2400TextB);
  raiseNextArrow();
}

void Page2400::PlayPage2400TextB() { replay(narrationB()); }

void Page2400::Page2400Complete() { completePage(); }

void Page2400::LeavePage2400() { leavePage(); }

}  // namespace md
