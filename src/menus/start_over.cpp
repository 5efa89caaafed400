#include "menus/start_over.h"

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {
namespace {
constexpr const char* kScene = "Page4.json";
}

StartOver::StartOver(Game& game, DisplayObject& root)
    : game_(game),
      yes_(require(root, "StartOverMenu.YES", kScene)),
      no_(require(root, "StartOverMenu.NO", kScene)),
      playNarration_(require(root, "StartOverMenu.PlayNarration", kScene)),
      visit_(game.runtime(), this) {}

void StartOver::enter() {
  game_.state().My_ComeBackMenu = 3;
  question_ = game_.sounds().foreground("NarrationStartOver");
  visit_.onSoundEnd(question_, &StartOver::Page4Next);
  game_.sounds().CheckIntroMusic();
}

void StartOver::Page4Next() {
  visit_.start(tween(yes_).fadeTo(1, 0.5, ease::quintInOut));
  visit_.start(tween(no_).fadeTo(1, 0.5, ease::quintInOut));
  visit_.onPress(yes_, &StartOver::ResetStoryYES);
  visit_.onPress(no_, &StartOver::ResetStoryNO);
  visit_.onPress(playNarration_, &StartOver::PlayPage4TextA);
}

void StartOver::PlayPage4TextA() { game_.sounds().crossFade("NarrationStartOver"); }

void StartOver::releaseAnswers() {
  visit_.offPress(yes_, &StartOver::ResetStoryYES);
  visit_.offPress(no_, &StartOver::ResetStoryNO);
  visit_.offPress(playNarration_, &StartOver::PlayPage4TextA);
  visit_.offSoundEnd(question_, &StartOver::Page4Next);
}

void StartOver::ResetStoryYES() {
  game_.state().My_FirstRun = 1;
  releaseAnswers();
  ProgressStore& store = game_.store();
  store.setValFN(ProgressStore::kLocation, 0);
  store.setValFN(ProgressStore::kPage, 0);
  store.setValFN(ProgressStore::kLostPoster, 0);
  // With the flag already down the song's own stop would do nothing and leave it looping
  // silently for the rest of the run: the play that sank is stopped at the end of its fade.
  game_.state().My_MusicPlaying = 0;
  Sounds& sounds = game_.sounds();
  sounds.fadeOut(Sounds::Channel::Music, 1.5,
                 [&audio = game_.runtime().audio(), song = sounds.held(Sounds::Channel::Music)] {
                   audio.stop(song);
                 });
  game_.sounds().fadeOut(Sounds::Channel::Menu, 0.75);
  game_.router().show("Page5");
}

void StartOver::ResetStoryNO() {
  releaseAnswers();
  game_.sounds().fadeOut(Sounds::Channel::Menu, 0.75);
  game_.router().show("MainMenu");
}

}  // namespace md
