#include "encoded_sound.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/mp3_file.h"
#include "platform/common/errors.h"
#include "sound_set.h"
#include "wav.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWindow = 4096;
// Well past the encoder's own delay and the decoder's (576 + 529 samples), were they left in.
constexpr long kMostDelay = 2400;

synth::Sound toFloat(const DecodedSound& d) {
  synth::Sound s;
  s.rate = static_cast<int>(d.rate);
  s.channels.assign(static_cast<std::size_t>(d.channels), synth::Samples(d.frames()));
  for (std::size_t i = 0; i < d.frames(); ++i) {
    for (std::size_t c = 0; c < s.channels.size(); ++c) {
      s.channels[c][i] = d.samples[i * s.channels.size() + c] / 32768.0f;
    }
  }
  return s;
}

}  // namespace

synth::Sound readSound(const fs::path& file) {
  if (file.extension() == ".mp3") return toFloat(decodeMp3(file));
  return synth::readWav(file);
}

long delayOf(const synth::Sound& recording, const synth::Sound& decoded) {
  if (recording.channels.empty() || decoded.channels.empty()) return 0;
  const synth::Samples& a = recording.channels.front();
  const synth::Samples& b = decoded.channels.front();
  if (a.size() < kWindow) return 0;
  // The loudest window of the recording, in steps of a quarter window.
  std::size_t from = 0;
  double loudest = 0;
  for (std::size_t at = 0; at + kWindow <= a.size(); at += kWindow / 4) {
    double energy = 0;
    for (std::size_t i = at; i < at + kWindow; ++i) energy += double(a[i]) * a[i];
    if (energy > loudest) {
      loudest = energy;
      from = at;
    }
  }
  if (loudest < 1e-6) return 0;
  // The least difference, not the most correlation: a tone or a voiced sound correlates almost
  // as well a pitch period away, but only lined up does the difference fall to the coding noise.
  long best = 0;
  double least = 1e300;
  for (long lag = -kMostDelay; lag <= kMostDelay; ++lag) {
    double difference = 0;
    for (std::size_t i = from; i < from + kWindow; ++i) {
      const long j = static_cast<long>(i) + lag;
      const double other = j >= 0 && j < static_cast<long>(b.size()) ? b[j] : 0.0;
      difference += (a[i] - other) * (a[i] - other);
    }
    if (difference < least) {
      least = difference;
      best = lag;
    }
  }
  return best;
}

void useEncoded(std::vector<SoundAsset>& sounds, const fs::path& dir, std::vector<long>& delays) {
  std::vector<std::string> problems;
  for (SoundAsset& s : sounds) {
    const fs::path mp3 = dir / (s.name + ".mp3");
    const std::string what = "sound " + s.name + ": " + mp3.string();
    try {
      if (!fs::exists(mp3)) throw SoundSetError("missing");
      const synth::Sound recording = synth::readWav(s.file);
      const synth::Sound decoded = readSound(mp3);
      if (decoded.rate != recording.rate || decoded.channels.size() != recording.channels.size()) {
        throw SoundSetError("decodes to " + std::to_string(decoded.channels.size()) +
                            " channels at " + std::to_string(decoded.rate) +
                            " Hz, its recording has " + std::to_string(recording.channels.size()) +
                            " at " + std::to_string(recording.rate));
      }
      if (decoded.frames() != recording.frames()) {
        throw SoundSetError("decodes to " + std::to_string(decoded.frames()) +
                            " samples, its recording has " + std::to_string(recording.frames()) +
                            " (no LAME tag to take the encoder's delay and padding off?)");
      }
      const long delay = delayOf(recording, decoded);
      delays.push_back(delay);
      if (delay != 0) {
        throw SoundSetError("decodes " + std::to_string(delay) + " samples off its recording");
      }
      s.file = fs::absolute(mp3);
    } catch (const SoundSetError& e) {
      problems.push_back(what + ": " + e.what());
    } catch (const std::exception& e) {
      problems.push_back(what + ": " + e.what());
    }
  }
  if (!problems.empty()) {
    std::string message;
    for (const auto& p : problems) message += (message.empty() ? "" : "\n") + p;
    throw SoundSetError(message);
  }
}

}  // namespace md::tools
