#include "platform/display/art_budget.h"

#include <algorithm>
#include <tuple>

namespace md {

std::size_t artBudgetFor(int width, int height) {
  const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
  return std::min(std::size_t{kScreensOfArt} * screen, kMostArtBytes);
}

namespace {

int tier(const ArtUse& u, double now) {
  if (now - u.seconds <= kRecentSeconds) return 2;
  return u.slow ? 1 : 0;
}

}  // namespace

bool letGoBefore(const ArtUse& a, const ArtUse& b, double now) {
  return std::make_tuple(tier(a, now), a.frame) < std::make_tuple(tier(b, now), b.frame);
}

}  // namespace md
