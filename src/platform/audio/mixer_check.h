#pragma once

#include <optional>
#include <string>

#include "platform/audio/sound_manifest.h"

namespace md {

// Why the mixer cannot load this sound's file, or nothing when it can. The device program asks
// before loading each sound and the simulator asks at start-up, so both find the same faults.
std::optional<std::string> soundFileProblem(const SoundAsset& asset);

// The one line said for a sound that cannot be loaded: it stays silent, and its plays last the
// length the manifest gives, so whatever waits for its end goes on.
std::string silentSoundLine(const SoundAsset& asset, const std::string& why);

}  // namespace md
