#pragma once

#include <cstdint>

namespace md {

// Turns 0xAARRGGBB pixels of premultiplied colour (cairo's, and what blending into a cleared
// target leaves) into straight colour (what SDL_BLENDMODE_BLEND takes), in place.
void unpremultiply(std::uint32_t* row, int count);

// Mirrors `height` rows of `width` pixels, `stride` bytes apart, left to right and/or top to
// bottom, in place.
void flip(std::uint32_t* pixels, int width, int height, int stride, bool horizontal, bool vertical);

// Whether every one of the 0xAARRGGBB pixels has alpha 255.
bool allOpaque(const std::uint32_t* row, int count);

}  // namespace md
