#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_manifest.h"

namespace md {

using SoundId = int;
using PlayId = std::uint64_t;

// A repeat count this large never runs out: the play loops until it is stopped.
inline constexpr int kLoopForever = std::numeric_limits<std::int32_t>::max();

struct PlayInfo {
  PlayId id;
  std::string asset;
  double volume;
};

// The device's sound: sounds created once per asset, each play a channel of its own.
class Audio {
 public:
  virtual ~Audio() = default;

  // Loads the asset once; throws AssetError naming the asset when it is not there.
  virtual SoundId createSound(std::string_view asset) = 0;
  // Whether there is a sound asset of that name to create.
  virtual bool hasAsset(std::string_view asset) const = 0;
  // The asset of that name as the build made it (its length, a narration's timed words), or null.
  virtual const SoundAsset* asset(std::string_view name) const = 0;
  // Starts a play at the given volume. `loops` is how many times the sound plays through
  // (0 and 1 both mean once); kLoopForever loops without end.
  virtual PlayId play(SoundId sound, int loops = 1, double volume = 1.0) = 0;
  // A stopped play never reports an end. Stopping a play that has ended does nothing.
  virtual void stop(PlayId play) = 0;
  virtual void stopAll() = 0;
  virtual void setVolume(PlayId play, double volume) = 0;
  virtual double volume(PlayId play) const = 0;
  virtual bool isPlaying(PlayId play) const = 0;
  // How far the play has come since it started, in seconds; 0 once it no longer sounds.
  virtual double elapsed(PlayId play) const = 0;
  // The plays that reached their end by themselves since the last call, in the order they ended.
  virtual std::vector<PlayId> takeEnded() = 0;
  // The plays sounding now, oldest first.
  virtual std::vector<PlayInfo> playing() const = 0;
  // Virtual time for backends that keep their own clock; the device's mixer ignores it.
  virtual void advance(double /*seconds*/) {}
  // In how many seconds from now takeEnded may next report a play, at the soonest: 0 for the
  // next frame, infinity when no end is due by the backend's clock (a backend whose device
  // tells of ends as they happen wakes the program instead, as its own notes say). A backend
  // that cannot tell is asked at every frame.
  virtual double nextEnd() const { return 0; }
};

}  // namespace md
