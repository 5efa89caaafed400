#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_manifest.h"

namespace md {

// The browser's sound (Web Audio): a play is a buffer source through a gain of its own. A
// sound is fetched and decoded when first played; a play asked for before its sound is decoded
// starts once it is, its time counted from then. Decoded sounds are kept within a budget: past
// it, those played longest ago that nothing plays now are let go. The page holds the plays;
// this side keeps what the game asks of them (asset, volume, whether they sound).
class WebAudio final : public Audio {
 public:
  explicit WebAudio(const SoundManifest& manifest);

  SoundId createSound(std::string_view asset) override;
  bool hasAsset(std::string_view asset) const override;
  const SoundAsset* asset(std::string_view name) const override;
  PlayId play(SoundId sound, int loops = 1, double volume = 1.0) override;
  void stop(PlayId play) override;
  void stopAll() override;
  void setVolume(PlayId play, double volume) override;
  double volume(PlayId play) const override;
  bool isPlaying(PlayId play) const override;
  double elapsed(PlayId play) const override;
  std::vector<PlayId> takeEnded() override;
  std::vector<PlayInfo> playing() const override;

 private:
  struct Play {
    SoundId sound;
    double volume;
  };

  const SoundManifest& manifest_;
  std::vector<const SoundAsset*> sounds_;
  std::map<PlayId, Play> plays_;  // in the order they started: ids only grow
  PlayId next_ = 1;
};

}  // namespace md
