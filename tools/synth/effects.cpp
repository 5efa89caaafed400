/*
 * Runs a chain of effects over one buffer in place. Each effect goes to the `apply` overload for
 * its type, and those with a tail first lengthen the buffer with silence for the tail to sound
 * into. Later effects therefore also process the tails of earlier ones, so their order matters,
 * while `length` stays the block's own throughout.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

#include "filter.h"
#include "reverb.h"

namespace md::synth {
namespace {

// Sweeping filters are retuned this often (samples): smooth enough, and cheap.
constexpr std::size_t kRetune = 16;

// The time a resonance takes to ring down by 60 dB, so the tail is kept.
double ringTime(double freq, double q) {
  // A resonance falls 60 dB in about 2.2 q / f seconds: q 10 at 100 Hz gives 0.22 s, plus 0.02 s
  // of margin. The floor on the frequency avoids a division by zero, and the cap keeps low, sharp
  // filters from adding more than 2 s.
  return std::min(2.0, 0.02 + 2.2 * std::max(q, 0.707) / std::max(freq, 10.0));
}

void extend(Samples& s, double seconds) { s.resize(s.size() + toFrames(seconds), 0.0f); }

// A filter that follows its frequency parameter and the inherited pitch.
class TunedFilter {
 public:
  TunedFilter(FilterType type, const Param& freq, double q, double gainDb, double length,
              double pitch)
      : filter_(type), freq_(freq), q_(q), gainDb_(gainDb), length_(length), pitch_(pitch) {
    filter_.tune(freq_.first() * pitch_, q_, gainDb_);
  }

  float process(float x, std::size_t i) {
    // A constant frequency keeps the tuning from the constructor. A moving one depends on `i`
    // counting up from 0 without gaps.
    if (!freq_.isConstant() && i % kRetune == 0) {
      const double t = static_cast<double>(i) / kSampleRate;
      filter_.tune(freq_.at(t, length_) * pitch_, q_, gainDb_);
    }
    return filter_.process(x);
  }

  // Taken at the end of the sweep, since that is the tuning that rings on after the block.
  double tail() const { return ringTime(freq_.at(length_, length_) * pitch_, q_); }

 private:
  Filter filter_;
  Param freq_;
  double q_, gainDb_, length_, pitch_;
};

void apply(Samples& s, const FilterFx& fx, double length, const Context& ctx) {
  TunedFilter f(fx.type, fx.freq, fx.q, fx.gainDb, length, ctx.pitch);
  extend(s, f.tail());
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = f.process(s[i], i);
}

void apply(Samples& s, const FormantFx& fx, double length, const Context& ctx) {
  std::vector<TunedFilter> bands;
  double tail = 0;
  for (const FormantBand& b : fx.bands) {
    bands.emplace_back(FilterType::Bandpass, b.freq, b.q, 0, length, ctx.pitch);
    // The bands run side by side, so the longest tail is enough for all of them.
    tail = std::max(tail, bands.back().tail());
  }
  extend(s, tail);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Each band must read the same dry sample, so the sum is gathered here before `s[i]` is
    // overwritten.
    double y = 0;
    for (std::size_t k = 0; k < bands.size(); ++k)
      y += fx.bands[k].gain * bands[k].process(s[i], i);
    s[i] = static_cast<float>(y);
  }
}

void apply(Samples& s, const ReverbFx& fx, double, const Context& ctx) {
  Reverb reverb(fx.decay, fx.size, fx.damp, ctx.channel);
  extend(s, fx.decay);
  // The dry sound stays at full level and the wet sound is added on top.
  for (float& x : s) x += static_cast<float>(fx.mix) * reverb.process(x);
}

void apply(Samples& s, const EchoFx& fx, double, const Context&) {
  Echo echo(fx.delay, fx.feedback, fx.damp);
  // Counts the repeats until the echo is down 60 dB: feedback 0.5 takes about 10, so a 0.3 s delay
  // adds about 3.3 s.
  const double repeats = fx.feedback > 0 ? std::log(0.001) / std::log(fx.feedback) : 1.0;
  extend(s, std::min(10.0, fx.delay * (repeats + 1)));
  for (float& x : s) x += static_cast<float>(fx.mix) * echo.process(x);
}

void apply(Samples& s, const DriveFx& fx, double, const Context&) {
  // Scales the curve so that an input of 1 still comes out as 1.
  const double norm = 1.0 / std::tanh(fx.amount);
  for (float& x : s) x = static_cast<float>(std::tanh(fx.amount * x) * norm);
}

}  // namespace

void applyEffects(Samples& s, const std::vector<Fx>& fx, double length, const Context& ctx) {
  for (const Fx& f : fx) {
    // The lambda is compiled for every type in `Fx`, so a new effect needs its own `apply` above.
    std::visit([&](const auto& e) { apply(s, e, length, ctx); }, f);
  }
}

}  // namespace md::synth
