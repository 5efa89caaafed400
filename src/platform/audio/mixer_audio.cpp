#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/audio/mixer_check.h"
#include "platform/common/errors.h"
#include "platform/common/quiet_stderr.h"

namespace md {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixerChannels = 64;
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

int mixerVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// SDL_mixer's loop count is the number of repeats after the first play; -1 repeats forever.
int mixerLoops(int loops) {
  if (loops == kLoopForever) return -1;
  return std::max(1, loops) - 1;
}

std::uint64_t silentEnd(std::uint64_t start, double seconds, int loops) {
  if (loops == kLoopForever) return kNever;
  const double ms = std::ceil(seconds * 1000.0 * std::max(1, loops));
  if (!(ms < 1e18)) return kNever;
  return start + static_cast<std::uint64_t>(ms);
}

}  // namespace

std::mutex MixerAudio::mutex_;
MixerAudio* MixerAudio::owner_ = nullptr;

MixerAudio::MixerAudio(SoundManifest manifest) : manifest_(std::move(manifest)) { openMixer(); }

MixerAudio::MixerAudio(SoundManifest manifest, Silent) : manifest_(std::move(manifest)) {
  goSilent("silent mode was asked for");
}

std::unique_ptr<MixerAudio> MixerAudio::silentForTesting(SoundManifest manifest) {
  return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(manifest), Silent{}));
}

void MixerAudio::goSilent(const std::string& why) {
  silent_ = true;
  std::cerr << "sound: " << why << "; the game plays silently\n";
}

void MixerAudio::openMixer() {
  {
    std::lock_guard lock(mutex_);
    if (owner_) throw std::logic_error("sound: the mixer is already held by another backend");
  }
  // Without a sound card the sound libraries print pages of their own; the one line of
  // goSilent says what matters.
  std::optional<QuietStderr> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    goSilent(std::string("no sound device (") + SDL_GetError() + ")");
    return;
  }
  Mix_Init(MIX_INIT_MP3);  // the sounds are MP3; a failure shows when one is loaded
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    quiet.reset();
    goSilent(std::string("no sound card can be opened (") + Mix_GetError() + ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  quiet.reset();
  int rate = 0, outputs = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &outputs);
  bytesPerSecond_ = static_cast<std::size_t>(rate) * static_cast<std::size_t>(outputs) *
                    (SDL_AUDIO_BITSIZE(format) / 8);
  const int channels = Mix_AllocateChannels(kMixerChannels);
  {
    std::lock_guard lock(mutex_);
    channelPlay_.assign(static_cast<size_t>(channels), 0);
    owner_ = this;
  }
  Mix_ChannelFinished(&MixerAudio::onChannelFinished);
}

MixerAudio::~MixerAudio() {
  if (silent_) return;
  {
    std::lock_guard lock(mutex_);
    owner_ = nullptr;
  }
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  for (Sound& s : sounds_) {
    if (s.decoding.valid()) {
      if (Mix_Chunk* late = s.decoding.get().chunk) Mix_FreeChunk(late);
    }
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on the audio thread for a natural end, and on the caller's thread inside Mix_HaltChannel.
// It only records which play left the channel, frees the channel for the next play and wakes
// whoever asked (wakeOnEnd).
void MixerAudio::onChannelFinished(int channel) {
  void (*wake)() = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (!owner_ || channel < 0 || static_cast<size_t>(channel) >= owner_->channelPlay_.size()) {
      return;
    }
    PlayId& holder = owner_->channelPlay_[static_cast<size_t>(channel)];
    if (holder == 0) return;
    owner_->finished_.push_back({channel, holder});
    holder = 0;
    wake = owner_->wake_;
  }
  if (wake) wake();
}

void MixerAudio::wakeOnEnd(void (*wake)()) {
  std::lock_guard lock(mutex_);
  wake_ = wake;
}

double MixerAudio::nextEnd() const {
  {
    std::lock_guard lock(mutex_);
    if (!finished_.empty()) return 0;
  }
  double next = std::numeric_limits<double>::infinity();
  const std::uint64_t now = SDL_GetTicks64();
  for (const auto& [id, p] : plays_) {
    if (p.stopped) continue;
    // A sound decoded apart is heard from the frame after it is ready.
    if (p.channel == kWaiting) return 0;
    if (p.channel == -1 && p.endMs != kNever) {
      next = std::min(next, p.endMs <= now ? 0.0 : static_cast<double>(p.endMs - now) / 1000);
    }
  }
  return next;
}

SoundId MixerAudio::createSound(std::string_view asset) {
  if (auto it = soundByName_.find(std::string(asset)); it != soundByName_.end()) return it->second;
  const SoundAsset* a = manifest_.find(asset);
  if (!a) throw AssetError("sound " + std::string(asset) + ": not in the sound manifest");
  // One sound that cannot be loaded must not keep the whole book shut: it stays silent, timed
  // like every sound when there is no device. The others are decoded when first played.
  bool undecodable = false;
  if (const auto why = soundFileProblem(*a)) {
    std::cerr << silentSoundLine(*a, *why) << "\n";
    undecodable = true;
  }
  const auto id = static_cast<SoundId>(sounds_.size());
  sounds_.push_back({a, nullptr, undecodable, 0, {}});
  soundByName_.emplace(a->name, id);
  return id;
}

std::size_t MixerAudio::decodedSize(const Sound& s) const {
  const double bytes = std::ceil(s.asset->seconds * static_cast<double>(bytesPerSecond_));
  return bytes > 0 && bytes < 1e15 ? static_cast<std::size_t>(bytes) : 0;
}

Mix_Chunk* MixerAudio::decoded(SoundId sound) {
  Sound& s = sounds_[static_cast<size_t>(sound)];
  if (s.chunk || s.undecodable || s.decoding.valid()) return s.chunk;
  // Room first: the sounds let go are then never held together with the one that replaces them.
  makeRoom(decodedSize(s), sound);
  if (decodedSize(s) >= apartFrom_) {
    // The mixer's loader touches nothing the playing channels use.
    // SDL keeps its errors per thread: the loader's is taken along.
    s.decoding = std::async(std::launch::async, [file = s.asset->file] {
      Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
      return Decoded{chunk, chunk ? "" : Mix_GetError()};
    });
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(s.asset->file.c_str());
  return settle(s, {chunk, chunk ? "" : Mix_GetError()});
}

Mix_Chunk* MixerAudio::settle(Sound& s, const Decoded& d) {
  s.chunk = d.chunk;
  if (!s.chunk) {
    s.undecodable = true;
    std::cerr << silentSoundLine(*s.asset, d.why) << "\n";
    return nullptr;
  }
  // The mixer keeps the buffer it converted in, which for a mono file is twice the samples.
  if (s.chunk->allocated) {
    if (void* tight = SDL_realloc(s.chunk->abuf, s.chunk->alen)) {
      s.chunk->abuf = static_cast<Uint8*>(tight);
    }
  }
  decodedBytes_ += s.chunk->alen;
  mostDecoded_ = std::max(mostDecoded_, decodedBytes_);
  return s.chunk;
}

bool MixerAudio::sounding(SoundId sound) const {
  return std::any_of(plays_.begin(), plays_.end(), [&](const auto& entry) {
    return entry.second.sound == sound && entry.second.channel >= 0 &&
           sounding(entry.first, entry.second);
  });
}

void MixerAudio::makeRoom(std::size_t incoming, SoundId keep) {
  while (decodedBytes_ + incoming > budget_) {
    Sound* oldest = nullptr;
    for (size_t i = 0; i < sounds_.size(); ++i) {
      Sound& s = sounds_[i];
      if (!s.chunk || static_cast<SoundId>(i) == keep || sounding(static_cast<SoundId>(i))) {
        continue;
      }
      if (!oldest || s.lastPlayed < oldest->lastPlayed) oldest = &s;
    }
    if (!oldest) return;  // everything held is sounding
    decodedBytes_ -= oldest->chunk->alen;
    Mix_FreeChunk(oldest->chunk);
    oldest->chunk = nullptr;
  }
}

int MixerAudio::takeFreeChannel(PlayId id) {
  for (;;) {
    size_t count = 0;
    {
      std::lock_guard lock(mutex_);
      auto free = std::find(channelPlay_.begin(), channelPlay_.end(), PlayId{0});
      if (free != channelPlay_.end()) {
        *free = id;
        return static_cast<int>(free - channelPlay_.begin());
      }
      count = channelPlay_.size();
    }
    // Every channel is busy: add as many again. Never done under the lock, since the mixer takes
    // its own lock and then calls back into ours.
    const int channels = Mix_AllocateChannels(static_cast<int>(count * 2));
    if (static_cast<size_t>(channels) <= count) {
      throw std::runtime_error(std::string("sound: no more mixer channels: ") + Mix_GetError());
    }
    std::lock_guard lock(mutex_);
    channelPlay_.resize(static_cast<size_t>(channels), 0);
  }
}

PlayId MixerAudio::play(SoundId sound, int loops, double volume) {
  if (sound < 0 || static_cast<size_t>(sound) >= sounds_.size()) {
    throw std::out_of_range("sound: no sound " + std::to_string(sound) + " was created");
  }
  volume = std::clamp(volume, 0.0, 1.0);
  const PlayId id = nextPlay_++;
  Mix_Chunk* chunk = silent_ ? nullptr : decoded(sound);
  Sound& s = sounds_[static_cast<size_t>(sound)];
  s.lastPlayed = id;
  if (chunk) makeRoom(0, sound);  // in case the sound took more than its length said
  if (!chunk) {
    const int channel = s.decoding.valid() ? kWaiting : -1;
    plays_.emplace(id,
                   Play{sound, channel, loops, silentEnd(SDL_GetTicks64(), s.asset->seconds, loops),
                        SDL_GetTicks64(), volume, false});
    return id;
  }
  auto [it, added] = plays_.emplace(id, Play{sound, -1, loops, 0, SDL_GetTicks64(), volume, false});
  if (!startOnChannel(id, it->second, chunk)) {
    plays_.erase(it);
    throw std::runtime_error("sound " + s.asset->name + ": cannot be played: " + Mix_GetError());
  }
  return id;
}

bool MixerAudio::startOnChannel(PlayId id, Play& p, Mix_Chunk* chunk) {
  const int channel = takeFreeChannel(id);
  Mix_Volume(channel, mixerVolume(p.volume));
  if (Mix_PlayChannel(channel, chunk, mixerLoops(p.loops)) < 0) {
    std::lock_guard lock(mutex_);
    channelPlay_[static_cast<size_t>(channel)] = 0;
    return false;
  }
  p.channel = channel;
  p.startMs = SDL_GetTicks64();
  return true;
}

void MixerAudio::startDecoded() {
  for (size_t i = 0; i < sounds_.size(); ++i) {
    Sound& s = sounds_[i];
    if (!s.decoding.valid() ||
        s.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      continue;
    }
    Mix_Chunk* chunk = settle(s, s.decoding.get());
    for (auto& [id, p] : plays_) {
      if (p.sound != static_cast<SoundId>(i) || p.channel != kWaiting) continue;
      if (!chunk || !startOnChannel(id, p, chunk)) {
        // Silent for its length from now, as a sound that cannot be played.
        p.channel = -1;
        p.startMs = SDL_GetTicks64();
        p.endMs = silentEnd(p.startMs, s.asset->seconds, p.loops);
      }
    }
  }
}

bool MixerAudio::sounding(PlayId id, const Play& p) const {
  if (p.stopped) return false;
  if (p.channel == kWaiting) return true;
  if (p.channel < 0) return SDL_GetTicks64() < p.endMs;
  std::lock_guard lock(mutex_);
  return channelPlay_[static_cast<size_t>(p.channel)] == id;
}

const MixerAudio::Play* MixerAudio::findLive(PlayId id) const {
  auto it = plays_.find(id);
  if (it == plays_.end() || !sounding(id, it->second)) return nullptr;
  return &it->second;
}

void MixerAudio::stop(PlayId id) {
  auto it = plays_.find(id);
  if (it == plays_.end() || it->second.stopped) return;
  Play& p = it->second;
  // Marked first, so an end the mixer records meanwhile is still known to be a stopped one.
  p.stopped = true;
  if (p.channel < 0) {
    plays_.erase(it);
    return;
  }
  // Only this thread gives channels to plays, so the channel cannot change hands before the halt;
  // if the play ends by itself in between, halting the idle channel does nothing.
  if (sounding(id, p)) Mix_HaltChannel(p.channel);
}

void MixerAudio::stopAll() {
  std::erase_if(plays_, [](const auto& entry) { return entry.second.channel < 0; });
  if (silent_) return;
  for (auto& [id, p] : plays_) p.stopped = true;
  std::erase_if(plays_, [](const auto& entry) { return entry.second.channel < 0; });
  Mix_HaltChannel(-1);
}

void MixerAudio::setVolume(PlayId id, double volume) {
  auto it = plays_.find(id);
  if (it == plays_.end() || !sounding(id, it->second)) return;
  it->second.volume = std::clamp(volume, 0.0, 1.0);
  if (it->second.channel >= 0) Mix_Volume(it->second.channel, mixerVolume(it->second.volume));
}

double MixerAudio::volume(PlayId id) const {
  const Play* p = findLive(id);
  return p ? p->volume : 0;
}

bool MixerAudio::isPlaying(PlayId id) const { return findLive(id) != nullptr; }

double MixerAudio::elapsed(PlayId id) const {
  const Play* p = findLive(id);
  if (!p) return 0;
  if (p->channel == kWaiting) return 0;
  const double since = static_cast<double>(SDL_GetTicks64() - p->startMs) / 1000;
  // A new play is first heard once the buffer the device is playing has run out.
  const double heardAfter = p->channel < 0 ? 0 : double(kBufferFrames) / kFrequency;
  return std::max(0.0, since - heardAfter);
}

std::vector<PlayId> MixerAudio::takeEnded() {
  if (!silent_) startDecoded();
  std::vector<PlayId> ended;
  // Timed plays: every play without a device, and the plays of sounds that could not be loaded.
  const std::uint64_t now = SDL_GetTicks64();
  std::vector<std::pair<std::uint64_t, PlayId>> done;
  for (const auto& [id, p] : plays_) {
    if (p.channel == -1 && p.endMs <= now) done.emplace_back(p.endMs, id);
  }
  std::sort(done.begin(), done.end());
  for (const auto& [end, id] : done) {
    ended.push_back(id);
    plays_.erase(id);
  }
  if (silent_) return ended;
  std::vector<Finished> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  // Each play leaves its channel once, so each record settles one play for good.
  for (const Finished& f : finished) {
    auto it = plays_.find(f.play);
    if (it == plays_.end()) continue;
    if (!it->second.stopped) ended.push_back(f.play);
    plays_.erase(it);
  }
  return ended;
}

std::vector<PlayInfo> MixerAudio::playing() const {
  std::vector<PlayInfo> out;
  for (const auto& [id, p] : plays_) {
    if (sounding(id, p)) {
      out.push_back({id, sounds_[static_cast<size_t>(p.sound)].asset->name, p.volume});
    }
  }
  return out;
}

}  // namespace md
