#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_manifest.h"

struct Mix_Chunk;

namespace md {

// The device's sound on SDL_mixer: every play takes a mixer channel of its own, so plays overlap.
//
// When no sound device can be opened the backend runs silently: plays are then timed by the
// manifest's lengths on the SDL clock, so their ends are still reported when they would have been
// heard. It says so once on standard error. A sound whose file cannot be loaded is timed the same
// way, silent, with one line naming it.
//
// A play has ended when it has reached its end by itself; takeEnded reports each such play once,
// on the calling thread, in the order the ends happened. A play stopped before takeEnded has
// reported it is never reported, even if its end was already on its way.
//
// A sound is decoded when it is first played, not when it is made, and the decoded sounds kept
// are bounded: past the budget, those played longest ago that nothing plays now are let go, to
// be decoded again when next played. A file that cannot be decoded then plays silently for its
// length, said once on standard error. A long sound (a song, the rain: tens of milliseconds to
// decode) is decoded on a thread of its own, so that the frames go on meanwhile: its play counts
// as sounding from the start, is heard from the frame after it is decoded, and tells its elapsed
// time from then.
//
// Only one backend may hold the mixer at a time. All calls are for the main thread.
class MixerAudio final : public Audio {
 public:
  // Opens the mixer, or runs silently when there is no sound device.
  explicit MixerAudio(SoundManifest manifest);
  // A backend that never opens the device and times its plays as when there is none.
  static std::unique_ptr<MixerAudio> silentForTesting(SoundManifest manifest);
  ~MixerAudio() override;

  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  SoundId createSound(std::string_view asset) override;
  bool hasAsset(std::string_view asset) const override { return manifest_.find(asset) != nullptr; }
  const SoundAsset* asset(std::string_view name) const override { return manifest_.find(name); }
  PlayId play(SoundId sound, int loops = 1, double volume = 1.0) override;
  void stop(PlayId play) override;
  void stopAll() override;
  void setVolume(PlayId play, double volume) override;
  double volume(PlayId play) const override;
  bool isPlaying(PlayId play) const override;
  double elapsed(PlayId play) const override;
  std::vector<PlayId> takeEnded() override;
  std::vector<PlayInfo> playing() const override;
  // Counts the timed plays and those waiting for their sound; a play on a channel is told of
  // by the mixer as it ends, through wakeOnEnd.
  double nextEnd() const override;
  // Runs `wake` on the mixer's thread each time a play leaves its channel, for a program that
  // sleeps while nothing is due: takeEnded then has news.
  void wakeOnEnd(void (*wake)());

  // True when there is no device and plays are only timed.
  bool silent() const { return silent_; }
  // Bytes of decoded sound held now, and the most ever held at once. Room for a sound is made
  // before it is decoded, so the most stays within the budget unless what sounds is more.
  std::size_t decodedBytes() const { return decodedBytes_; }
  std::size_t mostDecodedBytes() const { return mostDecoded_; }
  void setDecodedBudget(std::size_t bytes) { budget_ = bytes; }
  // Sounds taking this many bytes decoded, or more, are decoded apart from the caller's thread.
  void setDecodeApartFrom(std::size_t bytes) { apartFrom_ = bytes; }

 private:
  struct Silent {};
  MixerAudio(SoundManifest manifest, Silent);

  struct Decoded {
    Mix_Chunk* chunk;
    std::string why;  // when it could not be decoded
  };
  struct Sound {
    const SoundAsset* asset;
    Mix_Chunk* chunk = nullptr;  // null when silent, and until first played
    bool undecodable = false;    // its file cannot be loaded: it plays silently
    std::uint64_t lastPlayed = 0;
    std::future<Decoded> decoding;  // while decoded apart
  };
  struct Play {
    SoundId sound;
    int channel;  // -1 for a timed play, kWaiting while its sound is decoded
    int loops;
    std::uint64_t endMs;    // for a timed play: the SDL tick the play ends at
    std::uint64_t startMs;  // the SDL tick it was started at
    double volume;
    bool stopped;
  };
  // A channel that finished, with the play that held it: filled in by the mixer.
  struct Finished {
    int channel;
    PlayId play;
  };

  static constexpr int kWaiting = -2;
  void goSilent(const std::string& why);
  // Starts the plays waiting for sounds decoded apart that are ready now.
  void startDecoded();
  // False when the mixer refuses the play.
  bool startOnChannel(PlayId id, Play& p, Mix_Chunk* chunk);
  // Takes in a sound's samples once decoded; null when its file cannot be decoded.
  Mix_Chunk* settle(Sound& s, const Decoded& d);
  void openMixer();
  bool sounding(PlayId id, const Play& p) const;
  int takeFreeChannel(PlayId id);
  const Play* findLive(PlayId id) const;
  // The sound's samples, decoded now if they are not held; null when its file cannot be decoded.
  Mix_Chunk* decoded(SoundId sound);
  bool sounding(SoundId sound) const;
  // Lets go of the sounds played longest ago that nothing plays, but `keep`, until `incoming`
  // more bytes fit the budget or nothing more can go.
  void makeRoom(std::size_t incoming, SoundId keep);
  // What the sound takes decoded to the mixer's format, from its length.
  std::size_t decodedSize(const Sound& s) const;
  static void onChannelFinished(int channel);

  SoundManifest manifest_;
  bool silent_ = false;
  std::vector<Sound> sounds_;
  std::unordered_map<std::string, SoundId> soundByName_;
  std::map<PlayId, Play> plays_;  // plays not yet reported or cleared, oldest first
  PlayId nextPlay_ = 1;
  std::size_t decodedBytes_ = 0;
  std::size_t mostDecoded_ = 0;
  std::size_t bytesPerSecond_ = 0;  // of the mixer's output
  // Both songs and the rain (15 MB at the mixer's rate) and a screen's voices.
  std::size_t budget_ = std::size_t{18} << 20;
  std::size_t apartFrom_ = std::size_t{2} << 20;  // about 12 s

  // Shared with the mixer's callback, guarded by mutex_: the play holding each channel (0 when
  // the channel is free), the channels that finished, in the order they finished, and what to
  // wake.
  std::vector<PlayId> channelPlay_;
  std::vector<Finished> finished_;
  void (*wake_)() = nullptr;
  static std::mutex mutex_;
  static MixerAudio* owner_;  // the backend the callback reports to; null when none
};

}  // namespace md
