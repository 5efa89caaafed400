#include "pages/page7.h"

namespace md {

Page7::Page7(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page7",
                {&Page7::Page7Next, &Page7::TheNextArrowPage7, &Page7::Page7Complete,
                 &Page7::LeavePage7}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)),
      mibbet_(require(page_, "Mibbet", scene_)),
      mibbetShadow_(require(page_, "MibbetShadow", scene_)),
      butterfly_(require(page_, "Butterfly", scene_)),
      dorranPupils_(require(page_, "Dorran.DorranEyes.Pupils", scene_)),
      dorranEyeColor_(require(page_, "Dorran.DorranEyes.EyeColor", scene_)),
      mibbetPupils_(require(page_, "Mibbet.Head.Eyes.Pupils", scene_)),
      mibbetEyeColor_(require(page_, "Mibbet.Head.Eyes.EyeColor", scene_)) {}

void Page7::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  const auto glance = [](DisplayObject& o, Point to) {
    return tween(o).moveTo(to, 0.5, ease::quintInOut);
  };
  searching_ = visit_.sequence(
      SequenceSpec()
          .together({glance(dorranEyeColor_, {-3, 0}), glance(dorranPupils_, {-10, 0})})
          .together({glance(dorranEyeColor_, {2, 0}), glance(dorranPupils_, {8, 0})})
          .together({glance(dorranEyeColor_, {0, 0}), glance(dorranPupils_, {0, 0})})
          .callAt(3.5, [] {})
          .onEnd(this, &Page7::LoopSearchingEyes));
}

void Page7::Page7Next() {
  armReplay(text2_, &Page7::PlayPage7TextA);
  game_.runtime().tweener().play(searching_);
  mibbetPupils_.setPosition({12, 3});
  mibbetEyeColor_.setPosition({6, 1});
  visit_.start(tween(butterfly_).curveThrough({{68, 103}, {191, 156}, {371, 82}}, 3).delay(1));
  visit_.start(
      tween(mibbet_).curveThrough({{78, 65, 6.0}, {237, 118, -6.0}}, 2, ease::quintOut).delay(2.5));
  visit_.start(tween(mibbetShadow_).fadeTo(1, 0.75, ease::quintInOut).delay(3));
  visit_.onPress(mibbet_, &Page7::Page7Action);
}

void Page7::PlayPage7TextA() { replay(narrationA()); }

void Page7::LoopSearchingEyes() { game_.runtime().tweener().restart(searching_); }

void Page7::Page7Action() {
  visit_.offPress(mibbet_, &Page7::Page7Action);
  game_.sounds().foreground("MyButterflySong");
  visit_.start(tween(butterfly_)
                   .curveThrough({{501, 113}, {726, -62}}, 3)
                   .onEnd(this, &Page7::Page7ActionB));
  visit_.start(tween(mibbet_)
                   .curveThrough({{396, 49, -18.0}, {481, 113, 0.0}, {654, -91, -44.0}}, 2)
                   .delay(1));
  visit_.start(tween(mibbetShadow_).fadeTo(0, 0.5, ease::quintInOut).delay(0.75));
}

void Page7::Page7ActionB() {
  expression_.gotoAndStop(5);
  ChaseAgain();
  visit_.start(tween(text1_).fadeTo(0, 0.5, ease::quintInOut));
  visit_.start(tween(text2_).fadeTo(1, 0.5, ease::quintInOut));
  disarmReplay(text2_, &Page7::PlayPage7TextA);
  armReplay(text2_, &Page7::PlayPage7TextB);
  narrate(narrationB(), &Page7::TheNextArrowPage7);
}

// Narration B tells of the chase going on, so the picture shows it: the butterfly and the cat
// come back in from the left and run off up the hill past the big slide while it is read.
void Page7::ChaseAgain() {
  butterfly_.setPosition({-290, -40});
  visit_.start(
      tween(butterfly_).curveThrough({{40, -30}, {300, -60}, {480, -130}, {660, -210}}, 4.5));
  mibbet_.setPosition({-300, 10});
  mibbet_.setRotation(0);
  visit_.start(
      tween(mibbet_)
          .curveThrough({{0, 50, -6.0}, {250, 30, 6.0}, {450, -40, -14.0}, {640, -150, -20.0}}, 4.5,
                        ease::linear)
          .delay(0.6));
}

void Page7::PlayPage7TextB() { replay(narrationB()); }

void Page7::TheNextArrowPage7() { raiseNextArrow(); }

void Page7::Page7Complete() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  game_.runtime().audio().stop(game_.sounds().held(Sounds::Channel::Menu));
  completePage(false);
}

void Page7::LeavePage7() {
  game_.runtime().audio().stop(game_.sounds().held(Sounds::Channel::Menu));
  leavePage(false);
}

}  // namespace md
