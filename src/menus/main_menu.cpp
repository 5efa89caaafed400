#include "menus/main_menu.h"

#include <cmath>

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {
namespace {
constexpr const char* kScene = "MainMenu.json";
}

MainMenu::MainMenu(Game& game, DisplayObject& root)
    : game_(game),
      root_(root),
      slider_(require(root, "MainSlider", kScene)),
      spinner_(require(slider_, "Title.Spinner", kScene)),
      arrow_(require(slider_, "Title.Arrow", kScene)),
      play_(require(slider_, "Title.PlayButton", kScene)),
      brisklane_(require(slider_, "Brisklane", kScene)),
      startOver_(require(slider_, "StartOver", kScene)),
      slideClose_(require(slider_, "SlideCloseButton", kScene)),
      shirtSelect_(require(root, "ShirtSelect", kScene)),
      shirt_(requireClip(root, "MyShirt", kScene)),
      expression_(requireClip(root, "Face.Expression", kScene)),
      dorranPupils_(require(root, "DorranEyes.Pupils", kScene)),
      dorranEyeColor_(require(root, "DorranEyes.EyeColor", kScene)),
      mibbetPupils_(require(root, "MibbetEyes.Pupils", kScene)),
      mibbetEyeColor_(require(root, "MibbetEyes.EyeColor", kScene)),
      promo_(requireClip(root, "PromoIcons_7", kScene)),
      visit_(game.runtime(), this) {}

void MainMenu::enter() {
  RunState& s = game_.state();
  s.My_ComeBackMenu = 1;
  shirt_.gotoAndStop(game_.selectedShirt());
  game_.sounds().CheckIntroMusic();
  visit_.onPress(spinner_, &MainMenu::SpinLogo);
  visit_.onPress(play_, &MainMenu::GotoGameBoard);
  visit_.onPress(brisklane_, &MainMenu::SlideBrisklaneDown);
  visit_.onPress(shirtSelect_, &MainMenu::ShirtSelectGo);

  const auto eyes = [](DisplayObject& o, Point to) {
    return tween(o).moveTo(to, 0.5, ease::quintOut);
  };
  spin_ = visit_.sequence(SequenceSpec()
                              .at(0, tween(arrow_).rotateTo(1080, 2))
                              .at(0, eyes(dorranPupils_, {5, 4}))
                              .at(0, eyes(dorranEyeColor_, {2, 2}))
                              .at(0, eyes(mibbetPupils_, {10, -4}))
                              .at(0, eyes(mibbetEyeColor_, {5, -1}))
                              .at(2, eyes(dorranPupils_, {0, 0}))
                              .at(2, eyes(dorranEyeColor_, {0, 0}))
                              .at(2, eyes(mibbetPupils_, {0, 0}))
                              .at(2, eyes(mibbetEyeColor_, {0, 0}))
                              .onEnd(this, &MainMenu::ActivatemyMenuSpinner));

  const auto page = game_.store().getValFN(ProgressStore::kPage);
  if (page == 0 || page == 5) {
    startOver_.setVisible(false);
  } else {
    visit_.onPress(startOver_, &MainMenu::ResetStory);
  }
  promo_.gotoAndStop(static_cast<int>(std::floor(game_.runtime().random().next() * 10)) + 2);
}

void MainMenu::SpinLogo() {
  game_.sounds().foreground("SpinArrow");
  visit_.offPress(spinner_, &MainMenu::SpinLogo);
  expression_.gotoAndStop(3);
  game_.runtime().tweener().restart(spin_);
}

void MainMenu::ActivatemyMenuSpinner() {
  visit_.onPress(spinner_, &MainMenu::SpinLogo);
  expression_.gotoAndStop(2);
}

void MainMenu::GotoGameBoard() {
  game_.runtime().tweener().stop(spin_);
  visit_.offPress(spinner_, &MainMenu::SpinLogo);
  visit_.offPress(play_, &MainMenu::GotoGameBoard);
  game_.sounds().fadeOut(Sounds::Channel::Music, 3.5, &Sounds::KillMusic);
  game_.runtime().cancelTweensUnder(root_);
  game_.router().show(playLeadsTo());
}

std::string MainMenu::playLeadsTo() const {
  return game_.store().getValFN(ProgressStore::kPage) == 0 ? "Page5" : "FindPlace";
}

void MainMenu::releaseControls() {
  visit_.offPress(spinner_, &MainMenu::SpinLogo);
  visit_.offPress(play_, &MainMenu::GotoGameBoard);
  visit_.offPress(brisklane_, &MainMenu::SlideBrisklaneDown);
  visit_.offPress(startOver_, &MainMenu::ResetStory);
}

void MainMenu::armControls() {
  visit_.onPress(spinner_, &MainMenu::SpinLogo);
  visit_.onPress(play_, &MainMenu::GotoGameBoard);
  visit_.onPress(brisklane_, &MainMenu::SlideBrisklaneDown);
  visit_.onPress(startOver_, &MainMenu::ResetStory);
}

void MainMenu::SlideBrisklaneDown() {
  releaseControls();
  visit_.onPress(slideClose_, &MainMenu::SlideBrisklaneUp);
  visit_.start(tween(slider_).transformTo(
      {1152, 1528, slider_.rotation(), slider_.scaleX(), slider_.scaleY()}, 4, ease::quintInOut));
}

void MainMenu::SlideBrisklaneUp() {
  visit_.offPress(slideClose_, &MainMenu::SlideBrisklaneUp);
  armControls();
  visit_.start(tween(slider_).moveTo({1152, 768}, 4, ease::quintInOut));
}

void MainMenu::ResetStory() {
  game_.runtime().cancelTweensUnder(root_);
  game_.router().show("Page4");
}

void MainMenu::ShirtSelectGo() {
  game_.runtime().tweener().stop(spin_);
  game_.router().show("Page3");
}

}  // namespace md
