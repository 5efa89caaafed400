#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>

namespace md::tools {

// What the header of a PCM or float WAV file says about its sound.
struct WavInfo {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint64_t dataBytes = 0;

  double seconds() const {
    return static_cast<double>(dataBytes) / (double(rate) * channels * (bitsPerSample / 8));
  }
};

// A file that is not a WAV this program can measure; the message names the file.
class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the RIFF header of `file`: its format chunk and the size of its data chunk.
WavInfo readWavInfo(const std::filesystem::path& file);
// The same from a stream of `size` bytes; `name` is what the messages call it.
WavInfo readWavInfo(std::istream& in, std::uint64_t size, const std::string& name);

}  // namespace md::tools
