#pragma once

namespace md::synth {

enum class FilterType { Lowpass, Highpass, Bandpass, Notch, Peak, Lowpass1, Highpass1 };

// A second-order section (biquad) after the audio cookbook formulas, or a one-pole smoother
// for the gentle "1" types. Frequencies are clamped into the audible band.
class Filter {
 public:
  explicit Filter(FilterType type) : type_(type) {}
  void tune(double frequency, double q, double gainDb);
  float process(float x);

 private:
  FilterType type_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace md::synth
