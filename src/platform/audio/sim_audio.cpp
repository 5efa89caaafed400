#include "platform/audio/sim_audio.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/common/errors.h"

namespace md {

SoundId SimAudio::createSound(std::string_view asset) {
  const SoundAsset* a = manifest_.find(asset);
  if (!a) throw AssetError("sound " + std::string(asset) + ": not in the sound manifest");
  for (size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i] == a) return static_cast<SoundId>(i);
  }
  sounds_.push_back(a);
  return static_cast<SoundId>(sounds_.size() - 1);
}

PlayId SimAudio::play(SoundId sound, int loops, double volume) {
  const SoundAsset& a = *sounds_.at(static_cast<size_t>(sound));
  const double ends = loops == kLoopForever ? std::numeric_limits<double>::infinity()
                                            : now_ + a.seconds * std::max(1, loops);
  const PlayId id = nextPlay_++;
  plays_.push_back({id, sound, now_, ends, std::clamp(volume, 0.0, 1.0)});
  return id;
}

void SimAudio::stop(PlayId play) {
  std::erase_if(plays_, [&](const Play& p) { return p.id == play; });
}

const SimAudio::Play* SimAudio::find(PlayId id) const {
  for (const auto& p : plays_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void SimAudio::setVolume(PlayId play, double volume) {
  for (auto& p : plays_) {
    if (p.id == play) p.volume = std::clamp(volume, 0.0, 1.0);
  }
}

double SimAudio::volume(PlayId play) const {
  const Play* p = find(play);
  return p ? p->volume : 0;
}

bool SimAudio::isPlaying(PlayId play) const { return find(play) != nullptr; }

double SimAudio::elapsed(PlayId play) const {
  const Play* p = find(play);
  return p ? now_ - p->started : 0;
}

std::vector<PlayId> SimAudio::takeEnded() { return std::exchange(ended_, {}); }

std::vector<PlayInfo> SimAudio::playing() const {
  std::vector<PlayInfo> out;
  for (const auto& p : plays_)
    out.push_back({p.id, sounds_[static_cast<size_t>(p.sound)]->name, p.volume});
  return out;
}

double SimAudio::nextEnd() const {
  if (!ended_.empty()) return 0;
  double next = std::numeric_limits<double>::infinity();
  for (const auto& p : plays_) next = std::min(next, p.ends - now_);
  return std::max(next, 0.0);
}

void SimAudio::advance(double seconds) {
  now_ += seconds;
  std::vector<Play> done;
  for (const auto& p : plays_) {
    if (p.ends <= now_ + 1e-9) done.push_back(p);
  }
  std::stable_sort(done.begin(), done.end(),
                   [](const Play& a, const Play& b) { return a.ends < b.ends; });
  for (const auto& p : done) {
    ended_.push_back(p.id);
    stop(p.id);
  }
}

}  // namespace md
