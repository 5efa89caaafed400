#include "platform/audio/mixer_check.h"

#include <SDL.h>

#include "platform/audio/mp3_file.h"

namespace md {

std::optional<std::string> soundFileProblem(const SoundAsset& asset) {
  // An MP3 file is decoded when first played; its first frame is read now, by the same decoder.
  if (asset.file.extension() == ".mp3") return mp3Problem(asset.file);
  // The mixer reads every WAV file through this same loader.
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  SDL_ClearError();
  if (SDL_LoadWAV(asset.file.c_str(), &spec, &samples, &bytes) == nullptr) {
    const std::string why = SDL_GetError();
    return why.empty() ? "not a sound the mixer can read" : why;
  }
  SDL_FreeWAV(samples);
  return std::nullopt;
}

std::string silentSoundLine(const SoundAsset& asset, const std::string& why) {
  return "mibbet-dorran: sound " + asset.name + ": " + asset.file.string() + " cannot be loaded (" +
         why + "); it stays silent";
}

}  // namespace md
