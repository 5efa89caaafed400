/*
 * Converts sounds to and from 16-bit PCM WAV, in memory or on disk. Encoding builds a fixed
 * 44-byte header followed by interleaved samples, while decoding walks the chunks, skips those it
 * does not know and returns at the first data chunk. The file functions only move bytes and leave
 * the format to encodeWav and decodeWav. Bytes are put together one at a time, low byte first, so
 * the result does not depend on the machine's byte order.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace md::synth {
namespace {

constexpr int kBits = 16;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Scaling by 32767 on both sides keeps the range symmetric: -1 becomes -32767, and -32768 is never
// written. The clamp comes before the cast, which could not hold larger values.
std::int16_t toPcm(float x) {
  const double scaled = std::round(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
  return static_cast<std::int16_t>(scaled);
}

std::uint32_t get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  return get16(b, at) | (get16(b, at + 2) << 16);
}

// Does no bounds check of its own: the caller makes sure four bytes exist from `at` on.
bool tagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Sound& sound) {
  const std::uint32_t channels = static_cast<std::uint32_t>(sound.channels.size());
  const std::uint32_t blockAlign = channels * kBits / 8;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.frames()) * blockAlign;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, so it is the 44 header bytes less 8, plus
  // the data.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, static_cast<std::uint32_t>(sound.rate));
  put32(out, static_cast<std::uint32_t>(sound.rate) * blockAlign);
  put16(out, blockAlign);
  put16(out, kBits);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::size_t i = 0; i < sound.frames(); ++i) {
    // One sample from each channel in turn makes a frame. The frame count comes from the first
    // channel, so the others must be at least as long.
    for (const Samples& c : sound.channels) {
      put16(out, static_cast<std::uint16_t>(toPcm(c[i])));
    }
  }
  return out;
}

Sound decodeWav(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) {
    throw WavError("not a RIFF WAVE file");
  }
  Sound sound;
  std::uint32_t channels = 0;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = get32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Subtracting cannot wrap, because the loop condition guarantees that body is within the file.
    if (size > bytes.size() - body) throw WavError("a chunk runs past the end of the file");
    if (tagAt(bytes, at, "fmt ")) {
      if (size < 16) throw WavError("the format chunk is too short");
      if (get16(bytes, body) != 1 || get16(bytes, body + 14) != kBits) {
        throw WavError("only 16-bit PCM is read");
      }
      channels = get16(bytes, body + 2);
      sound.rate = static_cast<int>(get32(bytes, body + 4));
      if (channels == 0) throw WavError("the file has no channels");
      haveFormat = true;
    } else if (tagAt(bytes, at, "data")) {
      // The format must be known first, as the channel count divides the size below.
      if (!haveFormat) throw WavError("the data chunk comes before the format");
      // An incomplete last frame is dropped: 7 bytes of stereo give one frame of 4 bytes.
      const std::size_t frames = size / (channels * 2);
      sound.channels.assign(channels, Samples(frames));
      for (std::size_t i = 0; i < frames; ++i) {
        for (std::uint32_t c = 0; c < channels; ++c) {
          const auto v = static_cast<std::int16_t>(get16(bytes, body + (i * channels + c) * 2));
          sound.channels[c][i] = static_cast<float>(v) / 32767.0f;
        }
      }
      return sound;
    }
    // A 5-byte chunk moves on by 6.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  throw WavError("no data chunk");
}

void writeWav(const std::filesystem::path& path, const Sound& sound) {
  const std::vector<std::uint8_t> bytes = encodeWav(sound);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then is caught by the check
  // below.
  out.close();
  if (!out) throw WavError("cannot write " + path.string());
}

Sound readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw WavError("cannot read " + path.string());
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return decodeWav(bytes);
}

}  // namespace md::synth
