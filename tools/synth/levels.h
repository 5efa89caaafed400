#pragma once

#include "samples.h"

namespace md::synth {

double peakOf(const Sound& s);
double rmsOf(const Sound& s);
// The RMS of the loudest 400 ms (of the whole, when shorter), over every channel.
double loudnessOf(const Sound& s);

double toDb(double amplitude);
double fromDb(double db);

}  // namespace md::synth
