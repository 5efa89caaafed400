#pragma once

#include <cstdint>

namespace md {

// Turns 0xAARRGGBB pixels of premultiplied colour (cairo's, and what blending into a cleared
// target leaves) into straight colour (what SDL_BLENDMODE_BLEND takes), in place.
void unpremultiply(std::uint32_t* row, int count);

}  // namespace md
