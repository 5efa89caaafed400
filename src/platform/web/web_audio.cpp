#include "platform/web/web_audio.h"

#include <algorithm>

#include "platform/common/errors.h"

extern "C" {
void md_audio_define(int sound, const char* file, double seconds);
void md_audio_play(double play, int sound, int loops, double volume);
void md_audio_stop(double play);
void md_audio_volume(double play, double volume);
double md_audio_elapsed(double play);
// Writes up to `most` ids of plays that ended by themselves; returns how many.
int md_audio_take_ended(double* ids, int most);
}

namespace md {

WebAudio::WebAudio(const SoundManifest& manifest) : manifest_(manifest) {}

SoundId WebAudio::createSound(std::string_view name) {
  const SoundAsset* a = manifest_.find(name);
  if (!a) throw AssetError("sound " + std::string(name) + ": not among the built sounds");
  if (const auto it = std::find(sounds_.begin(), sounds_.end(), a); it != sounds_.end()) {
    return static_cast<SoundId>(it - sounds_.begin());
  }
  sounds_.push_back(a);
  const auto id = static_cast<SoundId>(sounds_.size() - 1);
  md_audio_define(id, a->file.c_str(), a->seconds);
  return id;
}

bool WebAudio::hasAsset(std::string_view name) const { return manifest_.find(name) != nullptr; }

const SoundAsset* WebAudio::asset(std::string_view name) const { return manifest_.find(name); }

PlayId WebAudio::play(SoundId sound, int loops, double volume) {
  if (sound < 0 || static_cast<size_t>(sound) >= sounds_.size()) return 0;
  const PlayId id = next_++;
  volume = std::clamp(volume, 0.0, 1.0);
  plays_[id] = {sound, volume};
  md_audio_play(static_cast<double>(id), sound, std::max(1, loops), volume);
  return id;
}

void WebAudio::stop(PlayId play) {
  if (plays_.erase(play)) md_audio_stop(static_cast<double>(play));
}

void WebAudio::stopAll() {
  for (const auto& [id, p] : plays_) md_audio_stop(static_cast<double>(id));
  plays_.clear();
}

void WebAudio::setVolume(PlayId play, double volume) {
  const auto it = plays_.find(play);
  if (it == plays_.end()) return;
  it->second.volume = std::clamp(volume, 0.0, 1.0);
  md_audio_volume(static_cast<double>(play), it->second.volume);
}

double WebAudio::volume(PlayId play) const {
  const auto it = plays_.find(play);
  return it == plays_.end() ? 0 : it->second.volume;
}

bool WebAudio::isPlaying(PlayId play) const { return plays_.count(play) != 0; }

double WebAudio::elapsed(PlayId play) const {
  return plays_.count(play) ? md_audio_elapsed(static_cast<double>(play)) : 0;
}

std::vector<PlayId> WebAudio::takeEnded() {
  std::vector<PlayId> out;
  double ids[64];
  for (int n; (n = md_audio_take_ended(ids, 64)) > 0;) {
    for (int i = 0; i < n; ++i) {
      const auto id = static_cast<PlayId>(ids[i]);
      // A play stopped since the page saw it end reports nothing.
      if (plays_.erase(id)) out.push_back(id);
    }
  }
  return out;
}

std::vector<PlayInfo> WebAudio::playing() const {
  std::vector<PlayInfo> out;
  for (const auto& [id, p] : plays_) out.push_back({id, sounds_[p.sound]->name, p.volume});
  return out;
}

}  // namespace md
