#pragma once

#include <optional>

#include "platform/scene/geometry.h"

namespace md {

class DisplayObject;

// Where an object drawn under a mask shows on an output of width x height pixels: the part
// that both its bounds and the mask's cover, with a pixel of slack for antialiased edges beyond
// the ink boxes; nothing when they do not meet on the output. Every renderer draws such an
// object in a layer of this size.
std::optional<PixelRect> maskedPixels(const DisplayObject& o, const DisplayObject& mask,
                                      const Affine& toPixels, int width, int height);

// The map of a mask's art onto the output: its art counts wherever the mask stands, whatever
// its own alpha and visibility, as it is never drawn itself.
Affine maskMatrix(const DisplayObject& mask, const Affine& toPixels);

}  // namespace md
