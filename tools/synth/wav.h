#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "samples.h"

namespace md::synth {

struct WavError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A RIFF file of 16-bit PCM; samples beyond +-1 are clamped.
std::vector<std::uint8_t> encodeWav(const Sound& sound);

// Reads 16-bit PCM back; anything else, or a damaged file, is a WavError.
Sound decodeWav(std::span<const std::uint8_t> bytes);

void writeWav(const std::filesystem::path& path, const Sound& sound);
Sound readWav(const std::filesystem::path& path);

}  // namespace md::synth
