#include "pages/page3100.h"

namespace md {
namespace {
constexpr int kCheeky = 7;
constexpr int kLaughing = 3;
}  // namespace

Page3100::Page3100(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page3100",
                {&Page3100::Page3100Next, &Page3100::TheNextArrowPage3100,
                 &Page3100::Page3100Complete, &Page3100::LeavePage3100}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      highlighter_(require(page_, "Highlighter", scene_)),
      dorranPupils_(require(page_, "Dorran.DorranEyes.Pupils", scene_)),
      dorranEyeColor_(require(page_, "Dorran.DorranEyes.EyeColor", scene_)),
      mibbetPupils_(require(page_, "Mibbet.Head.Eyes.Pupils", scene_)),
      mibbetEyeColor_(require(page_, "Mibbet.Head.Eyes.EyeColor", scene_)) {}

void Page3100::prepare() {
  game_.sounds().CheckMapMusic();
  shirt_.gotoAndStop(game_.selectedShirt());
  expression_.gotoAndStop(kCheeky);
  const auto glance = [this](DisplayObject& o, Point to) {
    visit_.start(tween(o).moveTo(to, 0.5, ease::quintInOut));
  };
  glance(dorranPupils_, {2, 10});
  glance(dorranEyeColor_, {1, 3});
  glance(mibbetPupils_, {-3, -11});
  glance(mibbetEyeColor_, {0, -4});
}

void Page3100::Page3100Next() {
  armReplay(text1_, &Page3100::PlayPage3100TextA);
  visit_.start(tween(highlighter_).rotateTo(100, 1.5).fadeTo(1, 1.5));
  visit_.onPress(highlighter_, &Page3100::FirstLaugh);
}

void Page3100::PlayPage3100TextA() { replay(narrationA()); }

void Page3100::FirstLaugh() {
  visit_.offPress(highlighter_, &Page3100::FirstLaugh);
  expression_.gotoAndStop(kLaughing);
  visit_.onSoundEnd(game_.sounds().foreground("MyLaughter"), &Page3100::Page3100Part2);
  visit_.start(tween(highlighter_).fadeTo(0, 1.5));
}

void Page3100::Page3100Part2() {
  ResetLaughAgain();
  solved(&Page3100::PlayPage3100TextA);
}

// Narration B invites another tap: the spot shows again wherever it takes one, and sinks away
// while Dorran laughs.
void Page3100::ResetLaughAgain() {
  expression_.gotoAndStop(kCheeky);
  visit_.onPress(highlighter_, &Page3100::LaughAgain);
  visit_.start(tween(highlighter_).fadeTo(1, 0.5));
}

void Page3100::LaughAgain() {
  visit_.offPress(highlighter_, &Page3100::LaughAgain);
  visit_.start(tween(highlighter_).fadeTo(0, 0.5));
  expression_.gotoAndStop(kLaughing);
  visit_.onSoundEnd(game_.sounds().foreground("MyLaughter"), &Page3100::ResetLaughAgain);
}

void Page3100::TheNextArrowPage3100() {
  armReplay(text2_, &Page3100::PlayPage3100TextB);
  raiseNextArrow();
}

void Page3100::PlayPage3100TextB() { replay(narrationB()); }

void Page3100::Page3100Complete() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  nextArrow_.gotoAndStop(1);
  completePage();
}

void Page3100::LeavePage3100() { leavePage(); }

}  // namespace md
