#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/sound_play.h"
#include "platform/runtime/runtime.h"
#include "shell/run_state.h"

namespace md {

// Whether a play is heard: still sounding, and not faded below where a listener hears it (a
// replay's cross-fade, a fade on leaving a screen).
bool heard(const Audio& audio, PlayId play);

// Every sound of the story, made once, and the three channels it plays on: the music channel
// (the two songs), the foreground channel (narration and effects, holding the latest play) and
// the rain channel. Replacing what a channel holds never stops the sound it held; fades, and
// what follows them, belong to the application and outlive screen changes.
class Sounds {
 public:
  enum class Channel { Music, Menu, Rain };

  // Throws AssetError naming the first asset of the catalogue that is missing.
  Sounds(Runtime& rt, RunState& state);

  // Plays once on the foreground channel, which then holds it; the caller arms its end.
  PlayId foreground(const std::string& handle);
  // Told of every foreground play as it starts, by the sound's asset name.
  void onForeground(std::function<void(const std::string& asset, PlayId play)> fn) {
    onForeground_ = std::move(fn);
  }
  // A replay: the foreground sound sinks to silence over 0.75 s while `handle` starts at full
  // volume in its place.
  PlayId crossFade(const std::string& handle);
  // The play a channel holds now (0 before the rain has first played).
  PlayId held(Channel c) const;
  // Whether what the channel holds is being faded away.
  bool fadingOut(Channel c) const;
  // Whether that play is being faded away.
  bool fading(PlayId play) const;
  // The narration the foreground channel took last, and its asset: the voice the printed words
  // follow. Effects that take the channel after it leave it the voice.
  PlayId voice() const { return voice_; }
  const std::string& voiceAsset() const { return voiceAsset_; }
  // Fades what the channel holds now to silence, then runs `then`. A fade never stops a sound.
  void fadeOut(Channel c, double seconds, std::function<void()> then = {});
  void fadeOut(Channel c, double seconds, void (Sounds::*then)());

  // Both channels start on the silent blank, so neither ever holds nothing.
  void prime();
  void CheckIntroMusic();
  void CheckMapMusic();
  void KillMusic();
  void KillMapMusic();
  void KillMapMusicforMainMenu();
  void KillRain();
  // Starts the rain loop on the rain channel.
  void startRain();
  // From the map loop to the menu song: the menu song counts as playing, the music fades for
  // 1 s, and then the map loop stops and the menu song starts from its beginning.
  void handOverToMenuSong();
  // Stops every sound and cancels every fade, so that nothing chained to a fade runs.
  void silenceAll();

 private:
  SoundPlay& start(const std::string& handle, int loops);
  SoundPlay* channel(Channel c) const;
  void setChannel(Channel c, SoundPlay& play);
  // Puts a song in the music channel and sets both flags to say so. A different song it
  // displaces that was not already fading fades away over 1 s and stops: the two songs never
  // play on together.
  void startSong(const std::string& handle);
  // Whether the music channel holds a play of this song that is being faded away.
  bool songFading(const std::string& handle) const;
  int& flagOf(const std::string& song);
  void stopMusicChannel();

  Runtime& rt_;
  RunState& state_;
  std::map<std::string, SoundId> byHandle_;
  std::map<std::string, std::string> assetOf_;
  std::set<std::string> narrations_;  // handles
  PlayId voice_ = 0;
  std::string voiceAsset_;
  std::function<void(const std::string&, PlayId)> onForeground_;
  struct Held {
    std::unique_ptr<SoundPlay> play;
    std::string handle;
    std::uint64_t fade = 0;  // the fade under way, whose follow-up must still run; 0 for none
    bool handsOver = false;  // that fade is a hand-over to the menu song
  };
  Held* find(const SoundPlay* p);
  // Fades a play that is held here to silence, then runs `then`.
  void startFade(SoundPlay& play, double seconds, std::function<void()> then);
  // Plays still sounding or being faded.
  std::vector<Held> plays_;
  SoundPlay* music_ = nullptr;
  SoundPlay* menu_ = nullptr;
  SoundPlay* rain_ = nullptr;
  std::uint64_t lastFade_ = 0;
};

}  // namespace md
