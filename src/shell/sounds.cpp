#include "shell/sounds.h"

#include <algorithm>

#include "assets/sound_catalogue.h"
#include "platform/common/errors.h"

namespace md {

Sounds::Sounds(Runtime& rt, RunState& state) : rt_(rt), state_(state) {
  for (const auto& s : soundCatalogue()) {
    byHandle_[s.handle] = rt_.audio().createSound(s.asset);
    assetOf_[s.handle] = s.asset;
    if (s.kind == SoundKind::Narration) narrations_.insert(s.handle);
  }
}

SoundPlay& Sounds::start(const std::string& handle, int loops) {
  auto it = byHandle_.find(handle);
  if (it == byHandle_.end()) throw AssetError("no sound with the handle " + handle);
  Audio& audio = rt_.audio();
  // Plays that have ended and that no channel holds are of no more use.
  std::erase_if(plays_, [&](const Held& h) {
    const SoundPlay* p = h.play.get();
    return h.fade == 0 && !audio.isPlaying(p->id()) && p != music_ && p != menu_ && p != rain_;
  });
  plays_.push_back({std::make_unique<SoundPlay>(audio, audio.play(it->second, loops)), handle});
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

bool heard(const Audio& audio, PlayId play) {
  constexpr double kHeard = 0.05;
  return audio.isPlaying(play) && audio.volume(play) >= kHeard;
}

bool Sounds::fadingOut(Channel c) const { return fading(held(c)); }

bool Sounds::fading(PlayId play) const {
  for (const auto& h : plays_) {
    if (h.play->id() == play) return h.fade != 0;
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
  if (narrations_.count(handle)) {
    voice_ = play.id();
    voiceAsset_ = assetOf_[handle];
  }
  if (onForeground_) onForeground_(assetOf_[handle], play.id());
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
  startFade(*p, seconds, std::move(then));
}

void Sounds::startFade(SoundPlay& play, double seconds, std::function<void()> then) {
  // A newer fade takes the volume over from an older one, which then never ends: only the
  // newest fade of a play counts.
  Held& held = *find(&play);
  const std::uint64_t fade = ++lastFade_;
  held.fade = fade;
  held.handsOver = false;
  rt_.tweener().start(
      tween(play).volumeTo(0, seconds).onEnd([this, p = &play, fade, then = std::move(then)] {
        if (Held* h = find(p); h && h->fade == fade) {
          h->fade = 0;
          h->handsOver = false;
        }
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

namespace {
constexpr const char* kMenuSong = "MyMenuSongSound";
constexpr const char* kMapSong = "MyMapSongSound";
}  // namespace

int& Sounds::flagOf(const std::string& song) {
  return song == kMenuSong ? state_.My_MusicPlaying : state_.My_MapMusicPlaying;
}

bool Sounds::songFading(const std::string& handle) const {
  for (const auto& h : plays_) {
    if (h.play.get() == music_) return h.handle == handle && h.fade != 0;
  }
  return false;
}

void Sounds::startSong(const std::string& handle) {
  SoundPlay* old = music_;
  SoundPlay& play = start(handle, kLoopForever);
  setChannel(Channel::Music, play);
  // The channel now holds this song and no other; a claim left by a hand-over whose follow-up
  // was taken over by a later fade ends here too.
  state_.My_MusicPlaying = handle == kMenuSong;
  state_.My_MapMusicPlaying = handle == kMapSong;
  Held* before = find(old);
  if (!before || before->handle == handle || before->fade != 0 ||
      (before->handle != kMenuSong && before->handle != kMapSong) ||
      !rt_.audio().isPlaying(old->id())) {
    return;
  }
  startFade(*old, 1, [this, old] { rt_.audio().stop(old->id()); });
}

// A song being faded away is on its way out (Play's fade on the menu, a landing's fade before
// the gate): a screen that plays that song starts it afresh, and the stop that follows the fade
// takes only the old play.
void Sounds::CheckIntroMusic() {
  if (state_.My_MusicPlaying != 0 && !songFading(kMenuSong)) return;
  // A hand-over starts the menu song itself once what it fades has gone (the menu song that
  // Play sank, when page 5 is left before its activity): starting it now would play it over
  // the old copy's fade.
  if (const Held* h = find(music_); h && h->handsOver) return;
  startSong(kMenuSong);
}

void Sounds::CheckMapMusic() {
  if (state_.My_MapMusicPlaying != 0 && !songFading(kMapSong)) return;
  startSong(kMapSong);
}

void Sounds::stopMusicChannel() {
  rt_.audio().stop(held(Channel::Music));
  // Whatever song it held no longer plays, whichever flag let the stop act.
  if (Held* h = find(music_); h && (h->handle == kMenuSong || h->handle == kMapSong)) {
    flagOf(h->handle) = 0;
  }
}

void Sounds::KillMusic() {
  if (state_.My_MusicPlaying != 1) return;
  stopMusicChannel();
  state_.My_MusicPlaying = 0;
}

void Sounds::KillMapMusic() {
  if (state_.My_MapMusicPlaying != 1) return;
  stopMusicChannel();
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
  if (Held* h = find(music_)) h->handsOver = true;
}

void Sounds::silenceAll() {
  rt_.audio().stopAll();
  for (auto& h : plays_) {
    rt_.tweener().cancelAll(*h.play);
    h.fade = 0;
    h.handsOver = false;
  }
}

}  // namespace md
