/*
 * Draws repeatable random numbers and shapes them into coloured noise. A generator's whole state
 * is one 64-bit number, so equal seeds give equal sequences, and the seed helpers derive such
 * numbers from text or from other seeds. Pink and brown carry filter state from call to call, so
 * their samples must be drawn in order.
 */
#include "noise.h"

#include "samples.h"

namespace md::synth {

std::uint64_t Rng::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result cannot round up to 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  // Only `b` is scrambled first, so swapping the arguments gives another seed, and a `b` of 0
  // still changes `a`.
  Rng r(a ^ (b * 0x2545f4914f6cdd1dULL + 0x632be59bd9b4e019ULL));
  return r.next();
}

std::uint64_t seedOf(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

float Noise::next(double densityPerSecond) {
  switch (color_) {
    case NoiseColor::White:
      return static_cast<float>(rng_.bipolar());
    case NoiseColor::Pink: {
      // Paul Kellet's filter: -3 dB per octave within 0.05 dB above 9 Hz.
      const double w = rng_.bipolar();
      b_[0] = 0.99886 * b_[0] + w * 0.0555179;
      b_[1] = 0.99332 * b_[1] + w * 0.0750759;
      b_[2] = 0.96900 * b_[2] + w * 0.1538520;
      b_[3] = 0.86650 * b_[3] + w * 0.3104856;
      b_[4] = 0.55000 * b_[4] + w * 0.5329522;
      b_[5] = -0.7616 * b_[5] - w * 0.0168980;
      const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
      // Set after the sum, so the sum uses the value from the sample before.
      b_[6] = w * 0.115926;
      return static_cast<float>(pink * 0.2);
    }
    case NoiseColor::Brown: {
      // A leaky integrator: -6 dB per octave above about 7 Hz.
      b_[0] = 0.999 * b_[0] + rng_.bipolar() * 0.0447;
      return static_cast<float>(b_[0]);
    }
    case NoiseColor::Dust: {
      const double chance = densityPerSecond / kSampleRate;
      // A density of 100 gives about 100 clicks a second on average, each of random height and
      // sign.
      if (rng_.uniform() >= chance) return 0.0f;
      return static_cast<float>(rng_.bipolar());
    }
  }
  return 0.0f;
}

}  // namespace md::synth
