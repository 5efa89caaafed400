#include "platform/audio/mp3_file.h"

#include <mpg123.h>

#include <memory>

#include "platform/common/errors.h"

namespace md {
namespace {

struct Closer {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, Closer>;

struct Opened {
  Handle handle;
  long rate = 0;
  int channels = 0;
  std::string problem;
};

// Opened as SDL_mixer opens it, but asking for 16-bit samples at the file's own rate.
Opened open(const std::filesystem::path& file) {
  Opened o;
  int error = MPG123_OK;
  o.handle.reset(mpg123_new(nullptr, &error));
  if (!o.handle) {
    o.problem = mpg123_plain_strerror(error);
    return o;
  }
  mpg123_handle* h = o.handle.get();
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  for (std::size_t i = 0; i < count; ++i) {
    mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  int encoding = 0;
  if (mpg123_open(h, file.c_str()) != MPG123_OK) {
    o.problem = mpg123_strerror(h);
  } else if (const int status = mpg123_getformat(h, &o.rate, &o.channels, &encoding);
             status != MPG123_OK) {
    o.problem = status == MPG123_DONE ? "no sound in it" : mpg123_strerror(h);
  } else if (encoding != MPG123_ENC_SIGNED_16 || o.channels < 1) {
    o.problem = "not 16-bit samples";
  }
  return o;
}

}  // namespace

DecodedSound decodeMp3(const std::filesystem::path& file) {
  Opened o = open(file);
  if (!o.problem.empty()) throw AssetError(file.string() + ": not an MP3 file (" + o.problem + ")");
  DecodedSound sound;
  sound.rate = o.rate;
  sound.channels = o.channels;
  std::vector<unsigned char> block(1 << 16);
  for (;;) {
    std::size_t done = 0;
    const int status = mpg123_read(o.handle.get(), block.data(), block.size(), &done);
    const auto* first = reinterpret_cast<const std::int16_t*>(block.data());
    sound.samples.insert(sound.samples.end(), first, first + done / sizeof(std::int16_t));
    if (status == MPG123_DONE) break;
    if (status == MPG123_NEW_FORMAT) {
      throw AssetError(file.string() + ": changes its sample format part way");
    }
    if (status != MPG123_OK) {
      throw AssetError(file.string() + ": cannot be decoded (" + mpg123_strerror(o.handle.get()) +
                       ")");
    }
  }
  return sound;
}

std::optional<std::string> mp3Problem(const std::filesystem::path& file) {
  const Opened o = open(file);
  if (o.problem.empty()) return std::nullopt;
  return o.problem;
}

}  // namespace md
