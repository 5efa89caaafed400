#include "platform/scene/mask_layer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/display_object.h"

namespace md {

std::optional<PixelRect> maskedPixels(const DisplayObject& o, const DisplayObject& mask,
                                      const Affine& toPixels, int width, int height) {
  const auto shown = o.bounds();
  const auto kept = mask.bounds();
  if (!shown || !kept) return std::nullopt;
  const Rect a = toPixels.mapRect(*shown), b = toPixels.mapRect(*kept);
  const double l = std::max({a.x, b.x, 0.0}) - 1, t = std::max({a.y, b.y, 0.0}) - 1;
  const double r = std::min({a.right(), b.right(), double(width)}) + 1;
  const double bt = std::min({a.bottom(), b.bottom(), double(height)}) + 1;
  const int x0 = std::max(0, static_cast<int>(std::floor(l)));
  const int y0 = std::max(0, static_cast<int>(std::floor(t)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(r)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(bt)));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

Affine maskMatrix(const DisplayObject& mask, const Affine& toPixels) {
  const DisplayObject* parent = mask.parent();
  return toPixels * (parent ? parent->canvasMatrix() : Affine{}) * mask.localMatrix();
}

}  // namespace md
