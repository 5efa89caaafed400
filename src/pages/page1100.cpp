#include "pages/page1100.h"

#include "pages/drag_table.h"

namespace md {

Page1100::Page1100(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1100",
                {&Page1100::Page1100Next, &Page1100::TheNextArrowPage1100,
                 &Page1100::Page1100Complete, &Page1100::LeavePage1100}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      lid1_(require(page_, "Lid1", scene_)),
      lid2_(require(page_, "Lid2", scene_)),
      fishBox_(require(page_, "FishBox", scene_)),
      cat_(require(page_, "Cat", scene_)),
      lid1Item_(game, visit_, lid1_, dragRow("Page1100", "Lid1"),
                {&Page1100::MyLid1Drag, &Page1100::MyLid1Drop, &Page1100::ResetLid1}),
      lid2Item_(game, visit_, lid2_, dragRow("Page1100", "Lid2"),
                {&Page1100::MyLid2Drag, &Page1100::MyLid2Drop, nullptr}) {}

// The fish box tumbles out and lands with a clang; then the cat leaps after it, meowing.
void Page1100::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  catJump_ = visit_.sequence(
      SequenceSpec()
          .then(tween(fishBox_)
                    .curveThrough({{618, 251, 138.0}, {883, 630, 0.0}}, 2, ease::cubicIn)
                    .onEnd(this, &Page1100::PlayCanSound))
          .then(tween(cat_)
                    .curveThrough({{448, 435, -50.0}, {642, 281, -10.0}, {814, 525, 0.0}}, 1.5,
                                  ease::cubicIn)
                    .onStart(this, &Page1100::PlayCatSound)));
}

void Page1100::Page1100Next() {
  game_.sounds().foreground("MyMeow1");
  armReplay(text1_, &Page1100::PlayPage1100TextA);
  lid1Item_.arm();
  lid2Item_.arm();
}

void Page1100::PlayPage1100TextA() { replay(narrationA()); }

void Page1100::MyLid1Drag() { lid1Item_.grab(); }

void Page1100::MyLid2Drag() { lid2Item_.grab(); }

// This can's lid always drops back on.
void Page1100::MyLid1Drop() {
  lid1Item_.letGo();
  lid1Item_.returnHome();
}

// This one comes off wherever it is let go, even where it was picked up, and is never armed
// again.
void Page1100::MyLid2Drop() {
  lid2Item_.letGo();
  visit_.start(tween(lid2_)
                   .over(0.75)
                   .ease(ease::bounceOut)
                   .to(Prop::X, 284)
                   .to(Prop::Y, 617)
                   .to(Prop::Rotation, -41)
                   .onEnd(this, &Page1100::Page1100Part2));
  game_.sounds().foreground("MyGarbageCan");
}

void Page1100::ResetLid1() { lid1Item_.arm(); }

void Page1100::Page1100Part2() {
  // The other lid goes down among the page's art, beneath the fish box and the cat.
  lid1_.toIndex(1);
  game_.runtime().tweener().restart(catJump_);
  visit_.onPress(cat_, &Page1100::PlayCatSoundButton);
  solved(&Page1100::PlayPage1100TextA);
}

void Page1100::PlayCanSound() { game_.sounds().foreground("MyMetalClick"); }

void Page1100::PlayCatSound() { game_.sounds().foreground("MyMeow1"); }

void Page1100::PlayCatSoundButton() { game_.sounds().foreground("MyMeow1"); }

void Page1100::TheNextArrowPage1100() {
  armReplay(text2_, &Page1100::PlayPage1100TextB);
  raiseNextArrow();
}

void Page1100::PlayPage1100TextB() { replay(narrationB()); }

void Page1100::Page1100Complete() { completePage(); }

void Page1100::LeavePage1100() { leavePage(); }

}  // namespace md
