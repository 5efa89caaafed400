#pragma once

#include "samples.h"

namespace md::synth {

double peakOf(const Sound& s);
double rmsOf(const Sound& s);

double toDb(double amplitude);
double fromDb(double db);

}  // namespace md::synth
