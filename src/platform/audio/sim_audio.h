#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_manifest.h"

namespace md {

// Sound without a device, for tests and the simulator: each play lasts the real length of its
// asset on the virtual clock.
class SimAudio final : public Audio {
 public:
  explicit SimAudio(SoundManifest manifest) : manifest_(std::move(manifest)) {}

  SoundId createSound(std::string_view asset) override;
  bool hasAsset(std::string_view asset) const override { return manifest_.find(asset) != nullptr; }
  const SoundAsset* asset(std::string_view name) const override { return manifest_.find(name); }
  PlayId play(SoundId sound, int loops = 1, double volume = 1.0) override;
  void stop(PlayId play) override;
  void stopAll() override { plays_.clear(); }
  void setVolume(PlayId play, double volume) override;
  double volume(PlayId play) const override;
  bool isPlaying(PlayId play) const override;
  double elapsed(PlayId play) const override;
  std::vector<PlayId> takeEnded() override;
  std::vector<PlayInfo> playing() const override;
  void advance(double seconds) override;
  double nextEnd() const override;

  double now() const { return now_; }
  const SoundManifest& manifest() const { return manifest_; }

 private:
  struct Play {
    PlayId id;
    SoundId sound;
    double started;
    double ends;  // infinity for an endless loop
    double volume;
  };
  const Play* find(PlayId id) const;

  SoundManifest manifest_;
  std::vector<const SoundAsset*> sounds_;
  std::vector<Play> plays_;  // oldest first
  std::vector<PlayId> ended_;
  PlayId nextPlay_ = 1;
  double now_ = 0;
};

}  // namespace md
