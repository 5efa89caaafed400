#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/sound_manifest.h"
#include "samples.h"

namespace md::tools {

// A sound file as the programs hear it: a WAV read as it stands, an MP3 decoded as the mixer
// decodes it.
synth::Sound readSound(const std::filesystem::path& file);

// How many samples `decoded` lies behind `recording` (ahead when negative), from their
// difference around the recording's loudest part; 0 for a silent recording.
long delayOf(const synth::Sound& recording, const synth::Sound& decoded);

// Points every sound at its encoded file, `dir`/<Asset>.mp3, after checking that it decodes to
// its recording's length, rate and channels, lined up with it: so a loop stays gapless and the
// words keep their times. Throws SoundSetError naming every sound that fails; `delays` gets
// each sound's measured delay.
void useEncoded(std::vector<SoundAsset>& sounds, const std::filesystem::path& dir,
                std::vector<long>& delays);

}  // namespace md::tools
