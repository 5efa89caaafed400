#include "platform/scene/picture_pieces.h"

#include <algorithm>

namespace md {

std::optional<PixelRect> changedPart(const std::vector<PicturePiece>& before,
                                     const std::vector<PicturePiece>& now, int width, int height,
                                     const std::function<bool(const DisplayObject&)>& again) {
  if (now.size() != before.size()) return std::nullopt;
  int x0 = width, y0 = height, x1 = 0, y1 = 0;
  auto add = [&](const PixelRect& r) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.right());
    y1 = std::max(y1, r.bottom());
  };
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i].object != before[i].object) return std::nullopt;
    if (now[i].look != before[i].look || (again && again(*now[i].object))) {
      add(before[i].rect);
      add(now[i].rect);
    }
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  const PixelRect part{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (part.area() * 2 >= static_cast<long>(width) * height) return std::nullopt;
  return part;
}

}  // namespace md
