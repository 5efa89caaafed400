#include "platform/display/pixels.h"

#include <algorithm>

namespace md {

void unpremultiply(std::uint32_t* row, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = row[i];
    const std::uint32_t a = p >> 24;
    if (a == 255) continue;
    if (a == 0) {
      row[i] = 0;
      continue;
    }
    auto channel = [&](int shift) {
      const std::uint32_t c = (p >> shift) & 0xff;
      return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    row[i] = (a << 24) | channel(16) | channel(8) | channel(0);
  }
}

}  // namespace md
