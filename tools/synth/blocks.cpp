/*
 * Renders tones, noise and ringing modes into sample buffers, one sample after another. A length
 * in the context replaces the block's own, and envelopes and moving parameters are then read
 * across that length. Tones and noise are a source times an envelope and an optional tremolo,
 * while modes are a sum of damped sines shaped only at the two ends. Oscillators, LFOs and noise
 * generators live for one call.
 */
#include "blocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "oscillator.h"

namespace md::synth {
namespace {

// A note cut short by its length ends with this fade rather than a click.
constexpr double kCutFade = 0.01;

// Only ever lowers the level: with depth 0.3, an LFO value of 1 gives gain 1 and a value of 0
// gives 0.7. Each call advances the LFO, so call it exactly once per sample.
double tremoloGain(const std::optional<Wobble>& w, Lfo& lfo, double time, double length) {
  if (!w) return 1.0;
  return 1.0 - w->depth * (1.0 - lfo.next(w->rate.at(time, length)));
}

}  // namespace

Samples renderTone(const ToneBlock& tone, const Context& ctx) {
  const double length = ctx.length.value_or(tone.length);
  Samples out(toFrames(length));
  Oscillator osc(tone.wave, tone.width);
  Lfo vibrato(tone.vibrato ? tone.vibrato->sharpness : 1);
  Lfo tremolo(tone.tremolo ? tone.tremolo->sharpness : 1);
  const bool steady = tone.freq.isConstant();
  const double base = tone.freq.first();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double f = (steady ? base : tone.freq.at(t, length)) * ctx.pitch;
    if (tone.vibrato) {
      // Stretches the LFO's 0 to 1 into -1 to 1, so the pitch swings evenly both ways. Depth is in
      // semitones: 12 at full swing doubles the frequency.
      const double swing = 2.0 * vibrato.next(tone.vibrato->rate.at(t, length)) - 1.0;
      f *= std::exp2(tone.vibrato->depth * swing / 12.0);
    }
    out[i] = static_cast<float>(osc.next(f) * tone.env.at(t, length) *
                                tremoloGain(tone.tremolo, tremolo, t, length));
  }
  return out;
}

Samples renderNoise(const NoiseBlock& block, std::uint64_t id, const Context& ctx) {
  const double length = ctx.length.value_or(block.length);
  Samples out(toFrames(length));
  // The id keeps noise blocks under one seed apart, and the channel keeps the two sides of a
  // stereo pair apart.
  Noise noise(block.color, mixSeed(mixSeed(ctx.seed, id), static_cast<std::uint64_t>(ctx.channel)));
  Lfo tremolo(block.tremolo ? block.tremolo->sharpness : 1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    out[i] = static_cast<float>(noise.next(block.density.at(t, length)) * block.env.at(t, length) *
                                tremoloGain(block.tremolo, tremolo, t, length));
  }
  return out;
}

Samples renderModes(const ModesBlock& block, const Context& ctx) {
  double longest = 0;
  for (const Mode& m : block.modes) longest = std::max(longest, m.decay);
  // The context's length wins, then the block's own, then the slowest mode's decay.
  const double length = ctx.length.value_or(block.length.value_or(longest));
  Samples out(toFrames(length));
  std::vector<double> sum(out.size(), 0.0);
  for (const Mode& m : block.modes) {
    const double f = block.freq * m.ratio * ctx.pitch;
    if (f >= 0.45 * kSampleRate) continue;  // above what the file can hold
    // A damped sine by rotating a phasor: exact and cheap.
    const double w = 2.0 * std::numbers::pi * f / kSampleRate;
    const double c = std::cos(w), s = std::sin(w);
    // The factor per sample that brings the amplitude down to a thousandth, 60 dB, after `decay`
    // seconds.
    const double fall = std::pow(10.0, -3.0 / (m.decay * kSampleRate));
    double re = 1, im = 0, amp = m.gain;
    // At 120 dB below its start, two decay times in, a mode is dropped to save work.
    const double quiet = m.gain * 1e-6;
    for (std::size_t i = 0; i < sum.size() && amp > quiet; ++i) {
      // The imaginary part starts at 0, so each mode begins at a zero crossing.
      sum[i] += amp * im;
      const double r = re * c - im * s;
      im = re * s + im * c;
      re = r;
      amp *= fall;
    }
  }
  const std::size_t attack = toFrames(block.attack);
  // With its natural length the longest mode has already fallen 60 dB by the end, so no fade is
  // added.
  const bool cut = ctx.length.has_value() || block.length.has_value();
  const std::size_t fade = cut ? std::min(out.size(), toFrames(kCutFade)) : 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double g = i < attack ? static_cast<double>(i) / static_cast<double>(attack) : 1.0;
    const std::size_t left = out.size() - i;
    // `left` is 1 on the last sample, which makes the gain exactly 0. As `left` is at least 1, a
    // fade of 0 frames never reaches this division.
    if (left <= fade) g *= static_cast<double>(left - 1) / static_cast<double>(fade);
    out[i] = static_cast<float>(sum[i] * g);
  }
  return out;
}

}  // namespace md::synth
