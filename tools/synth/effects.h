#pragma once

#include <vector>

#include "context.h"
#include "recipe.h"
#include "samples.h"

namespace md::synth {

// Runs a block's effects in order; each may lengthen the samples by its tail (ringing,
// reverberation, echoes). `length` is the block's own length, across which sweeps run.
void applyEffects(Samples& s, const std::vector<Fx>& fx, double length, const Context& ctx);

}  // namespace md::synth
