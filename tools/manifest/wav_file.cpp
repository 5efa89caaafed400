/*
 * Measures a WAV file from its headers without reading the samples. The path overload opens the
 * file, takes its size and hands both to the stream overload, which walks the chunks until it
 * meets the data chunk. Reader carries the position through that walk and checks each step against
 * the size, so a file cut short ends in a WavError that names it. The fmt chunk has to come before
 * the data chunk, because its values are needed to turn the byte count into seconds.
 */
#include "wav_file.h"

#include <array>
#include <fstream>
#include <optional>
#include <string_view>

namespace md::tools {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Puts the number together byte by byte, so the machine's own byte order does not matter: 44 AC 00
// 00 in hex gives 44100. The casts keep the shift by 24 out of the sign bit of an int.
std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

class Reader {
 public:
  Reader(std::istream& in, std::uint64_t size, const std::string& name)
      : in_(in), size_(size), name_(name) {}

  [[noreturn]] void fail(const std::string& why) const { throw WavError(name_ + ": " + why); }

  // Reads exactly n bytes or fails calling the file truncated.
  void read(unsigned char* into, std::size_t n, std::string_view what) {
    // Checking the size before reading keeps pos_ at or below size_, which left() relies on
    // because its subtraction is unsigned.
    if (pos_ + n > size_ || !in_.read(reinterpret_cast<char*>(into), std::streamsize(n))) {
      fail("truncated in the " + std::string(what));
    }
    pos_ += n;
  }
  void skip(std::uint64_t n, std::string_view what) {
    // Seeking beyond the end of a file need not fail by itself, so the size decides here.
    if (pos_ + n > size_) fail("truncated in the " + std::string(what));
    in_.seekg(std::streamoff(n), std::ios::cur);
    pos_ += n;
  }
  std::uint64_t left() const { return size_ - pos_; }

 private:
  std::istream& in_;
  std::uint64_t size_;
  std::string name_;
  std::uint64_t pos_ = 0;
};

WavInfo parseFormat(Reader& r, std::uint32_t chunkSize) {
  if (chunkSize < 16)
    r.fail("its fmt chunk is too short (" + std::to_string(chunkSize) + " bytes)");
  std::array<unsigned char, 40> fmt{};
  // Keeps at most the 40 bytes of an extensible header and steps over the rest, with the padding
  // byte that follows an odd-sized chunk: a size of 41 reads 40 and skips 2.
  const std::size_t keep = std::min<std::size_t>(chunkSize, fmt.size());
  r.read(fmt.data(), keep, "fmt chunk");
  r.skip(chunkSize - keep + (chunkSize & 1), "fmt chunk");

  std::uint16_t tag = le16(&fmt[0]);
  if (tag == kExtensible) {
    // The tag sits in bytes 24 and 25, so the chunk needs at least 26.
    if (chunkSize < 26) r.fail("its extensible fmt chunk is too short");
    tag = le16(&fmt[24]);  // the first two bytes of the sub-format GUID
  }
  if (tag != kPcm && tag != kFloat) {
    r.fail("format " + std::to_string(tag) + " is neither PCM nor float");
  }
  WavInfo info;
  info.channels = le16(&fmt[2]);
  info.rate = le32(&fmt[4]);
  info.bitsPerSample = le16(&fmt[14]);
  // WavInfo::seconds() divides by the rate, the channels and the whole bytes per sample. A zero
  // would break that division, and 12 bits would count as one byte, so these are refused here.
  if (info.channels == 0) r.fail("it has no channels");
  if (info.rate == 0) r.fail("its sample rate is 0");
  if (info.bitsPerSample == 0 || info.bitsPerSample % 8 != 0) {
    r.fail(std::to_string(info.bitsPerSample) + " bits per sample");
  }
  return info;
}

}  // namespace

WavInfo readWavInfo(std::istream& in, std::uint64_t size, const std::string& name) {
  Reader r(in, size, name);
  if (size < 12) r.fail("too short for a WAV file (" + std::to_string(size) + " bytes)");
  std::array<unsigned char, 12> riff{};
  r.read(riff.data(), riff.size(), "RIFF header");
  const std::string_view head(reinterpret_cast<const char*>(riff.data()), riff.size());
  if (head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") r.fail("not a RIFF WAVE file");

  // Stays empty until a fmt chunk is read, which also decides which chunk the messages below call
  // missing.
  std::optional<WavInfo> info;
  for (;;) {
    if (r.left() == 0) r.fail(info ? "it has no data chunk" : "it has no fmt chunk");
    std::array<unsigned char, 8> chunk{};
    r.read(chunk.data(), chunk.size(), "chunk header");
    const std::string_view id(reinterpret_cast<const char*>(chunk.data()), 4);
    const std::uint32_t chunkSize = le32(&chunk[4]);
    if (id == "fmt ") {
      info = parseFormat(r, chunkSize);
    } else if (id == "data") {
      if (!info) r.fail("its data chunk comes before its fmt chunk");
      if (chunkSize > r.left()) {
        r.fail("truncated: the data chunk says " + std::to_string(chunkSize) + " bytes, " +
               std::to_string(r.left()) + " follow");
      }
      // The walk ends at the first data chunk, so chunks behind it are not looked at.
      info->dataBytes = chunkSize;
      return *info;
    } else {
      r.skip(chunkSize + (chunkSize & 1), "'" + std::string(id) + "' chunk");
    }
  }
}

WavInfo readWavInfo(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // With an error code file_size does not throw its own exception, and both failures become the
  // same WavError.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!in || ec) throw WavError(file.string() + ": cannot be read");
  return readWavInfo(in, size, file.string());
}

}  // namespace md::tools
