/*
 * Works in place on the caller's 32-bit pixels and keeps no state between calls.
 */
#include "platform/display/pixels.h"

#include <algorithm>
#include <cstddef>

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
      // Half of `a` rounds to nearest: alpha 128 and channel 64 give 16384 / 128 = 128. The cap
      // keeps a channel above its alpha from spilling into its neighbour.
      return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    row[i] = (a << 24) | channel(16) | channel(8) | channel(0);
  }
}

void flip(std::uint32_t* pixels, int width, int height, int stride, bool horizontal,
          bool vertical) {
  // Steps in whole pixels, so `stride` must be a multiple of 4.
  auto row = [&](int y) { return pixels + static_cast<std::ptrdiff_t>(y) * (stride / 4); };
  if (horizontal) {
    for (int y = 0; y < height; ++y) std::reverse(row(y), row(y) + width);
  }
  if (vertical) {
    // With an odd height the middle row stays put.
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(row(y), row(y) + width, row(height - 1 - y));
  }
}

bool allOpaque(const std::uint32_t* row, int count) {
  // ANDed together, one branch a row: the loop vectorises.
  std::uint32_t all = 0xff000000;
  // An empty row counts as opaque.
  for (int i = 0; i < count; ++i) all &= row[i];
  return (all >> 24) == 0xff;
}

}  // namespace md
