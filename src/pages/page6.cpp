#include "pages/page6.h"

namespace md {

Page6::Page6(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page6",
                {&Page6::Page6Next, &Page6::TheNextArrowPage6, &Page6::Page6Complete,
                 &Page6::LeavePage6}),
      mibbet1_(require(page_, "Mibbet1", scene_)),
      mibbet2_(require(page_, "Mibbet2", scene_)),
      butterfly1_(require(page_, "Butterfly1", scene_)),
      butterfly2_(require(page_, "Butterfly2", scene_)),
      highlighter_(require(page_, "Highlighter", scene_)),
      shadow_(require(page_, "Shadow", scene_)),
      tail_(require(mibbet1_, "Tail", scene_)),
      pupils1_(require(mibbet1_, "Head.Eyes.Pupils", scene_)),
      eyeColor1_(require(mibbet1_, "Head.Eyes.EyeColor", scene_)),
      pupils2_(require(mibbet2_, "Head.Eyes.Pupils", scene_)),
      eyeColor2_(require(mibbet2_, "Head.Eyes.EyeColor", scene_)) {}

void Page6::prepare() {
  // Presses pass through the glow to the butterfly beneath it.
  highlighter_.setInputEnabled(false);
  highlighter_.setChildrenInputEnabled(false);
  mibbet2_.setVisible(false);
  butterfly2_.setVisible(false);
}

void Page6::Page6Next() {
  armReplay(text1_, &Page6::PlayPage6TextA);
  highlighter_.setRotation(100);
  visit_.start(tween(highlighter_).fadeTo(1, 1.5));
  visit_.onPress(butterfly1_, &Page6::Page6Action);
  visit_.start(tween(pupils1_).moveTo({12, 7}, 0.5, ease::quintInOut));
  visit_.start(tween(eyeColor1_).moveTo({6, 2}, 0.5, ease::quintInOut));
  // The tail swings about its own root, where the cat's drawing attaches it.
  visit_.start(tween(tail_).rotateTo(-36, 0.5, ease::quintInOut));
}

void Page6::PlayPage6TextA() { replay(narrationA()); }

void Page6::Page6Action() {
  visit_.offPress(butterfly1_, &Page6::Page6Action);
  highlighter_.setVisible(false);
  butterfly1_.setVisible(false);
  butterfly2_.setVisible(true);
  game_.sounds().foreground("MyButterflySong");
  visit_.start(tween(butterfly2_)
                   .curveThrough({{862, 368}, {1252, 350}}, 2.75)
                   .onEnd(this, &Page6::Page6ActionB));
  visit_.start(tween(pupils1_).moveTo({12, -3}, 1, ease::quintInOut));
  visit_.start(tween(eyeColor1_).moveTo({6, -1}, 1, ease::quintInOut));
}

void Page6::Page6ActionB() {
  mibbet1_.setVisible(false);
  mibbet2_.setVisible(true);
  pupils2_.setPosition({12, 3});
  eyeColor2_.setPosition({6, 1});
  game_.sounds().foreground("MyTwinkleSound");
  // She leaps as the words say she does, not before.
  visit_.start(tween(mibbet2_).curveThrough({{780, 310, -6.0}, {1490, 550, 23.0}}, 2.4).delay(1.9));
  visit_.start(tween(shadow_).fadeTo(0, 0.5, ease::quintInOut));
  swapTexts(text1_, text2_);
  disarmReplay(text1_, &Page6::PlayPage6TextA);
  armReplay(text2_, &Page6::PlayPage6TextB);
  narrate(narrationB(), &Page6::TheNextArrowPage6);
}

void Page6::PlayPage6TextB() { replay(narrationB()); }

void Page6::TheNextArrowPage6() { raiseNextArrow(); }

void Page6::Page6Complete() {
  game_.runtime().tweener().cancelAll(nextArrow_);
  nextArrow_.stop();
  completePage();
}

void Page6::LeavePage6() {
  nextArrow_.stop();
  game_.runtime().audio().stop(game_.sounds().held(Sounds::Channel::Menu));
  leavePage(false);
}

}  // namespace md
