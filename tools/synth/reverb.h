#pragma once

#include <vector>

namespace md::synth {

// A small room: eight damped feedback combs in parallel, then four allpasses (the classic
// Schroeder-Moorer layout). The combs' feedback is set from the decay time (to -60 dB), so the
// tail lasts as long as asked whatever the size. Channel 1 uses slightly longer delays, which
// makes a stereo pair wide.
class Reverb {
 public:
  Reverb(double decaySeconds, double size, double damp, int channel);
  float process(float x);  // the wet signal only

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    double feedback = 0;
    double low = 0;
  };
  struct Allpass {
    std::vector<float> line;
    std::size_t at = 0;
  };
  std::vector<Comb> combs_;
  std::vector<Allpass> allpasses_;
  double damp_;
};

// Repeats that fade by `feedback` each time, each a little duller than the last.
class Echo {
 public:
  Echo(double delaySeconds, double feedback, double damp);
  float process(float x);  // the wet signal only

 private:
  std::vector<float> line_;
  std::size_t at_ = 0;
  double feedback_;
  double damp_;
  double low_ = 0;
};

}  // namespace md::synth
