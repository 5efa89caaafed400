#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace md {

// A sound as the mixer's MP3 decoder (libmpg123) hands it over: gapless, the encoder's delay and
// padding taken off by the LAME tag, so it lines up sample for sample with what was encoded.
struct DecodedSound {
  long rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The whole sound of an MP3 file; throws AssetError naming the file.
DecodedSound decodeMp3(const std::filesystem::path& file);

// Why the decoder cannot read the file's first frame, or nothing when it can. Quick enough for
// every sound at start-up.
std::optional<std::string> mp3Problem(const std::filesystem::path& file);

}  // namespace md
