#pragma once

namespace md::synth {

enum class Wave { Sine, Triangle, Square, Saw, Pulse };

// A periodic wave; the edges of square, saw and pulse are smoothed (polyBLEP) so that high
// notes do not alias into noise.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, double pulseWidth = 0.5) : wave_(wave), width_(pulseWidth) {}
  float next(double frequency);

 private:
  Wave wave_;
  double width_;
  double phase_ = 0;
};

// A slow sine for vibrato and tremolo, 0 to 1, starting at its trough; `sharpness` > 1 narrows
// its crests into pulses.
class Lfo {
 public:
  explicit Lfo(double sharpness = 1) : sharpness_(sharpness) {}
  double next(double rate);

 private:
  double sharpness_;
  double phase_ = 0;
};

}  // namespace md::synth
