#include "pages/page5.h"

namespace md {

Page5::Page5(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page5",
                {&Page5::Page5Next, &Page5::TheNextArrowPage5, &Page5::Page5Complete,
                 &Page5::LeavePage5}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      dorran_(require(page_, "Dorran", scene_)),
      mibbet_(requireClip(page_, "Mibbet", scene_)),
      shadow1_(require(page_, "Shadow1", scene_)),
      shadow2_(require(page_, "Shadow2", scene_)),
      highlighter_(require(page_, "Highlighter", scene_)),
      opening_(requireText(page_, "TextOpening", scene_)),
      dorranPupils_(require(page_, "Dorran.DorranEyes.Pupils", scene_)),
      dorranEyeColor_(require(page_, "Dorran.DorranEyes.EyeColor", scene_)),
      mibbetPupils_(require(page_, "Mibbet.Head.Eyes.Pupils", scene_)),
      mibbetEyeColor_(require(page_, "Mibbet.Head.Eyes.EyeColor", scene_)) {}

void Page5::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  expression_.gotoAndStop(1);
}

// The opening narration comes first; narration A follows it.
void Page5::startNarrationA() {
  // Each drops in before the words name him: Dorran first, then his cat.
  narrate("NarrationThisIsTheStory", &Page5::ReadPart1);
  visit_.play(
      SequenceSpec()
          .at(0.25, tween(dorran_).yTo(385, 1, ease::bounceOut))
          .at(0.25, tween(shadow1_).fadeTo(1, 0.5, ease::quintInOut))
          .at(1.75, tween(mibbet_).yTo(571, 1, ease::bounceOut).onEnd(this, &Page5::MibbetIntroLay))
          .at(1.75, tween(shadow2_).fadeTo(1, 0.5, ease::quintInOut)));
}

void Page5::MibbetIntroLay() {
  mibbet_.gotoAndStop(2);
  game_.sounds().foreground("MyCatChirp");
  visit_.start(tween(shadow2_).xTo(709, 0.25));
}

void Page5::ReadPart1() {
  narrate(narrationA(), &Page5::Page5Next);
  visit_.start(tween(opening_).fadeTo(0, 0.75));
  visit_.start(tween(text1_).fadeTo(1, 0.75));
}

void Page5::Page5Next() {
  armReplay(text1_, &Page5::PlayPage5TextA);
  highlighter_.setRotation(100);
  visit_.start(tween(highlighter_).fadeTo(1, 1.5));
  visit_.onPress(highlighter_, &Page5::Page5Action);
  expression_.gotoAndStop(2);
  visit_.start(tween(dorranPupils_).moveTo({4, 6}, 0.5, ease::quintInOut));
  visit_.start(tween(dorranEyeColor_).moveTo({0, 2}, 0.5, ease::quintInOut));
}

void Page5::PlayPage5TextA() { replay(narrationA()); }

void Page5::Page5Action() {
  game_.sounds().CheckMapMusic();
  disarmReplay(text1_, &Page5::PlayPage5TextA);
  armReplay(text1_, &Page5::PlayPage5TextB);
  visit_.offPress(highlighter_, &Page5::Page5Action);
  visit_.start(tween(highlighter_).to(Prop::Rotation, 100).fadeTo(0, 0.5));
  expression_.gotoAndStop(3);
  visit_.start(tween(mibbetPupils_).moveTo({5, -6}, 0.5, ease::quintInOut));
  visit_.start(tween(mibbetEyeColor_).moveTo({3, -2}, 0.5, ease::quintInOut));
  visit_.start(tween(text1_).fadeTo(0, 0.5));
  visit_.start(tween(text2_).fadeTo(1, 0.5));
  narrate(narrationB(), &Page5::TheNextArrowPage5);
}

void Page5::PlayPage5TextB() { replay(narrationB()); }

void Page5::TheNextArrowPage5() {
  MakeCatPurr();
  visit_.onPress(mibbet_, &Page5::MakeCatPurr);
  raiseNextArrow();
}

void Page5::MakeCatPurr() { game_.sounds().foreground("MyCatPurr"); }

void Page5::Page5Complete() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  nextArrow_.stop();
  completePage();
}

void Page5::LeavePage5() {
  nextArrow_.stop();
  leavePage();
}

}  // namespace md
