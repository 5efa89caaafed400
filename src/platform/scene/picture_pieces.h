#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/geometry.h"

namespace md {

class DisplayObject;

// One piece of a picture, for painting again only what changed from one picture to the next:
// an object's own art, or an object drawn under a mask with all it holds; where it lies on the
// output and a digest of how it looks there.
struct PicturePiece {
  const DisplayObject* object = nullptr;
  std::uint64_t look = 0;
  PixelRect rect;
};

// The part of a width x height output to paint again to go from the picture of `before` to
// that of `now`: the old and the new bounds of every piece whose look changed or that `again`
// names, within the output (empty when nothing changed). Nothing when the picture must be
// painted whole: art came, went or was restacked, or the part is over half the output, where
// painting it all costs hardly more.
std::optional<PixelRect> changedPart(const std::vector<PicturePiece>& before,
                                     const std::vector<PicturePiece>& now, int width, int height,
                                     const std::function<bool(const DisplayObject&)>& again = {});

}  // namespace md
