/*
 * Produces echoes and a room tail one sample at a time, returning only the delayed part. Each
 * delay line is a ring buffer read before the same slot is overwritten, so its length is the
 * delay. State carries over between calls, so an object must be fed one channel's samples in
 * order.
 */
#include "reverb.h"

#include <algorithm>
#include <cmath>

#include "samples.h"

namespace md::synth {
namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime so the echoes do not pile up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpasses[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

Reverb::Reverb(double decaySeconds, double size, double damp, int channel)
    : damp_(std::clamp(damp, 0.0, 0.95)) {
  const double scale = 0.5 + std::clamp(size, 0.0, 1.0);
  const int spread = channel == 0 ? 0 : kStereoSpread;
  for (int length : kCombs) {
    Comb c;
    const auto n = static_cast<std::size_t>(length * scale) + spread;
    c.line.assign(n, 0.0f);
    // A trip round the line takes n samples, and the trips made within the decay time must
    // multiply to 0.001. With n = 1116 and a decay of 1 s the feedback is about 0.84.
    c.feedback = std::pow(10.0, -3.0 * static_cast<double>(n) / (decaySeconds * kSampleRate));
    combs_.push_back(std::move(c));
  }
  for (int length : kAllpasses) {
    allpasses_.push_back({std::vector<float>(static_cast<std::size_t>(length + spread), 0.0f), 0});
  }
}

float Reverb::process(float x) {
  double sum = 0;
  for (Comb& c : combs_) {
    const double out = c.line[c.at];
    c.low = out * (1.0 - damp_) + c.low * damp_;
    c.line[c.at] = static_cast<float>(x + c.low * c.feedback);
    c.at = (c.at + 1) % c.line.size();
    sum += out;
  }
  double y = sum / static_cast<double>(combs_.size());
  for (Allpass& a : allpasses_) {
    const double delayed = a.line[a.at];
    // Stored before y is replaced below: the line needs this stage's input, not its output.
    a.line[a.at] = static_cast<float>(y + delayed * 0.5);
    a.at = (a.at + 1) % a.line.size();
    y = delayed - y;
  }
  return static_cast<float>(y);
}

// A delay that rounds to zero frames still gets one, since process() indexes the line and takes a
// modulo by its size.
Echo::Echo(double delaySeconds, double feedback, double damp)
    : line_(std::max<std::size_t>(1, toFrames(delaySeconds)), 0.0f),
      feedback_(std::clamp(feedback, 0.0, 0.95)),
      damp_(std::clamp(damp, 0.0, 0.95)) {}

float Echo::process(float x) {
  const double out = line_[at_];
  low_ = out * (1.0 - damp_) + low_ * damp_;
  line_[at_] = static_cast<float>(x + low_ * feedback_);
  at_ = (at_ + 1) % line_.size();
  return static_cast<float>(out);
}

}  // namespace md::synth
