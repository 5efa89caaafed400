#include "menus/wardrobe.h"

#include <string>
#include <utility>

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {
namespace {

constexpr const char* kScene = "Page3.json";

// One row of five pickers: where the highlight stands on it and where Dorran's eyes turn.
struct GridRow {
  double y;
  Point pupils;
  Point eyeColor;
};
constexpr GridRow kRows[] = {
    {113, {6, -4}, {1, -2}}, {216, {7, 0}, {1, -1}}, {317, {7, 1}, {1, 0}},
    {418, {7, 2}, {1, 0}},   {519, {7, 4}, {1, 1}},  {620, {6, 5}, {1, 1}},
};
constexpr double kFirstColumnX = 626;
constexpr double kColumnPitch = 101;
constexpr int kColumns = 5;

template <std::size_t... I>
constexpr std::array<void (Wardrobe::*)(), Wardrobe::kShirts> activateHandlers(
    std::index_sequence<I...>) {
  return {&Wardrobe::ActivateShirt<static_cast<int>(I) + 1>...};
}
// ActivateShirt1 to ActivateShirt30, by picker.
constexpr auto kActivate = activateHandlers(std::make_index_sequence<Wardrobe::kShirts>{});

}  // namespace

Wardrobe::Wardrobe(Game& game, DisplayObject& root)
    : game_(game),
      root_(root),
      highlight_(require(root, "ShirtSelector.Highlight", kScene)),
      shirt_(requireClip(root, "ShirtSelector.MyShirt", kScene)),
      expression_(requireClip(root, "ShirtSelector.Face.Expression", kScene)),
      pupils_(require(root, "ShirtSelector.DorranEyes.Pupils", kScene)),
      eyeColor_(require(root, "ShirtSelector.DorranEyes.EyeColor", kScene)),
      howTo_(require(root, "ShirtSelector.ShirtHowTo", kScene)),
      playNarration_(require(root, "ShirtSelector.PlayNarration", kScene)),
      backArrow_(game.controls().backArrow()),
      visit_(game.runtime(), this) {
  for (int n = 1; n <= kShirts; ++n) {
    pickers_[n - 1] = &requireClip(root, "ShirtSelector.Picker" + std::to_string(n), kScene);
  }
}

void Wardrobe::enter() {
  game_.state().My_ComeBackMenu = 2;
  visit_.onPress(backArrow_, &Wardrobe::LeavePage3);
  visit_.onPress(howTo_, &Wardrobe::ShirtHowToWin);
  visit_.onPress(*pickers_[0], kActivate[0]);
  visit_.onPress(playNarration_, &Wardrobe::PlayShirtMenu);
  backArrow_.gotoAndPlay(2);
  game_.sounds().CheckIntroMusic();
  PlayShirtMenu();

  const auto count = game_.store().getValFN(ProgressStore::kShirtCount).value_or(1);
  for (int n = 2; n <= kShirts; ++n) {
    if (count < n) continue;
    pickers_[n - 1]->gotoAndStop(2);
    visit_.onPress(*pickers_[n - 1], kActivate[n - 1]);
  }
  const auto chosen = game_.store().getValFN(ProgressStore::kShirtSelection);
  if (chosen && *chosen >= 1 && *chosen <= kShirts) activateShirt(static_cast<int>(*chosen));
}

void Wardrobe::activateShirt(int n) {
  const int column = (n - 1) % kColumns;
  const GridRow& row = kRows[(n - 1) / kColumns];
  expression_.gotoAndStop(3);
  visit_.start(tween(highlight_)
                   .moveTo({kFirstColumnX + kColumnPitch * column, row.y}, 0.5, ease::quartOut)
                   .onEnd(this, &Wardrobe::ResetShirtFace));
  game_.store().setValFN(ProgressStore::kShirtSelection, n);
  shirt_.gotoAndStop(n);
  visit_.start(tween(pupils_).moveTo(row.pupils, 0.5, ease::quintInOut));
  visit_.start(tween(eyeColor_).moveTo(row.eyeColor, 0.5, ease::quintInOut));
}

void Wardrobe::ResetShirtFace() { expression_.gotoAndStop(1); }

void Wardrobe::PlayShirtMenu() { game_.sounds().crossFade("NarrationWhichShirt"); }

void Wardrobe::ShirtHowToWin() { game_.sounds().crossFade("NarrationForMoreShirts"); }

void Wardrobe::LeavePage3() {
  backArrow_.stop();
  visit_.end();
  game_.runtime().cancelTweensUnder(root_);
  game_.sounds().fadeOut(Sounds::Channel::Menu, 1.25);
  game_.router().show("MainMenu");
}

}  // namespace md
