#pragma once

#include <cstdint>

#include "context.h"
#include "recipe.h"
#include "samples.h"

namespace md::synth {

// The sounding blocks, each rendered from its own start.
Samples renderTone(const ToneBlock& tone, const Context& ctx);
Samples renderNoise(const NoiseBlock& noise, std::uint64_t id, const Context& ctx);
Samples renderModes(const ModesBlock& modes, const Context& ctx);

}  // namespace md::synth
