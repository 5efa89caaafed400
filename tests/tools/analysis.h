#pragma once

#include <cstddef>
#include <vector>

#include "samples.h"

namespace md::synth::test {

// The fundamental frequency of samples [from, to) seconds, by autocorrelation.
double pitchOf(const Samples& s, double from, double to);

// Times (seconds) where the sound rises above `threshold` after at least `gap` seconds below it.
std::vector<double> onsetsOf(const Samples& s, float threshold, double gap);

// RMS of samples [from, to) seconds.
double rmsBetween(const Samples& s, double from, double to);

// The typical size of a step from one sample to the next (RMS of the differences) within the
// first and the last `window` seconds: what a jump from the end back to the start is measured by.
double typicalStepAtEnds(const Samples& s, double window);

}  // namespace md::synth::test
