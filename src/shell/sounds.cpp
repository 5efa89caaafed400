#include "shell/sounds.h"

#include <algorithm>

#include "assets/sound_catalogue.h"
#include "platform/common/errors.h"

namespace md {

Sounds::Sounds(Runtime& rt, RunState& state) : rt_(rt), state_(state) {
  for (const auto& s : soundCatalogue()) byHandle_[s.handle] = rt_.audio().createSound(s.asset);
}

SoundPlay& Sounds::start(const std::string& handle, int loops) {
  auto it = byHandle_.find(handle);
  if (it == byHandle_.end()) throw AssetError("no sound with the handle " + handle);
  Audio& audio = rt_.audio();
  // Plays that have ended and that no channel holds are of no more use.
  std::erase_if(plays_, [&](const Held& h) {
    const SoundPlay* p = h.play.get();
    return h.fades == 0 && !audio.isPlaying(p->id()) && p != music_ && p != menu_ && p != rain_;
  });
  plays_.push_back({std::make_unique<SoundPlay>(audio, audio.play(it->second, loops))});
  return *plays_.back().play;
}

Sounds::Held* Sounds::find(const SoundPlay* p) {
  for (auto& h : plays_) {
    if (h.play.get() == p) return &h;
  }
  return nullptr;
}

SoundPlay* Sounds::channel(Channel c) const {
  switch (c) {
    case Channel::Music:
      return music_;
    case Channel::Menu:
      return menu_;
    case Channel::Rain:
      return rain_;
  }
  return nullptr;
}

void Sounds::setChannel(Channel c, SoundPlay& play) {
  (c == Channel::Music ? music_ : c == Channel::Menu ? menu_ : rain_) = &play;
}

bool Sounds::fadingOut(Channel c) const {
  const SoundPlay* p = channel(c);
  for (const auto& h : plays_) {
    if (h.play.get() == p) return h.fades > 0;
  }
  return false;
}

PlayId Sounds::held(Channel c) const {
  const SoundPlay* p = channel(c);
  return p ? p->id() : 0;
}

PlayId Sounds::foreground(const std::string& handle) {
  SoundPlay& play = start(handle, 1);
  setChannel(Channel::Menu, play);
  return play.id();
}

PlayId Sounds::crossFade(const std::string& handle) {
  fadeOut(Channel::Menu, 0.75);
  return foreground(handle);
}

void Sounds::fadeOut(Channel c, double seconds, std::function<void()> then) {
  SoundPlay* p = channel(c);
  if (!p) {
    if (then) then();
    return;
  }
  ++find(p)->fades;
  rt_.tweener().start(tween(*p).volumeTo(0, seconds).onEnd([this, p, then = std::move(then)] {
    if (Held* h = find(p)) --h->fades;
    if (then) then();
  }),
                      kApplicationOwner);
}

void Sounds::fadeOut(Channel c, double seconds, void (Sounds::*then)()) {
  // The stop chained to a fade is meant for the sound that faded. When the channel has been
  // given another sound meanwhile (Play fades the menu song while the next screen starts the
  // map loop), only the faded sound stops: the new one, and the flags, are left alone.
  fadeOut(c, seconds, [this, c, then, faded = held(c)] {
    if (held(c) != faded) {
      rt_.audio().stop(faded);
      return;
    }
    (this->*then)();
  });
}

void Sounds::prime() {
  setChannel(Channel::Menu, start("PlayBlank", 1));
  setChannel(Channel::Music, start("PlayBlank", 1));
}

void Sounds::CheckIntroMusic() {
  if (state_.My_MusicPlaying != 0) return;
  state_.My_MusicPlaying = 1;
  setChannel(Channel::Music, start("MyMenuSongSound", kLoopForever));
}

void Sounds::CheckMapMusic() {
  // A map loop fading away (after a landing on the gate) is on its way out: the page that plays
  // the map song starts it afresh, and the stop that follows the fade takes only the old one.
  if (state_.My_MapMusicPlaying != 0 && !fadingOut(Channel::Music)) return;
  state_.My_MapMusicPlaying = 1;
  setChannel(Channel::Music, start("MyMapSongSound", kLoopForever));
}

void Sounds::KillMusic() {
  if (state_.My_MusicPlaying != 1) return;
  rt_.audio().stop(held(Channel::Music));
  state_.My_MusicPlaying = 0;
}

void Sounds::KillMapMusic() {
  if (state_.My_MapMusicPlaying != 1) return;
  rt_.audio().stop(held(Channel::Music));
  state_.My_MapMusicPlaying = 0;
}

void Sounds::KillMapMusicforMainMenu() {
  rt_.audio().stop(held(Channel::Music));
  state_.My_MusicPlaying = 0;
  state_.My_MapMusicPlaying = 0;
  CheckIntroMusic();
}

void Sounds::KillRain() {
  if (rain_) rt_.audio().stop(rain_->id());
}

void Sounds::startRain() { setChannel(Channel::Rain, start("MyRainingSound", kLoopForever)); }

void Sounds::handOverToMenuSong() {
  state_.My_MusicPlaying = 1;
  fadeOut(Channel::Music, 1, &Sounds::KillMapMusicforMainMenu);
}

void Sounds::silenceAll() {
  rt_.audio().stopAll();
  for (auto& h : plays_) {
    rt_.tweener().cancelAll(*h.play);
    h.fades = 0;
  }
}

}  // namespace md
