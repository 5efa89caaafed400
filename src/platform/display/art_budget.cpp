#include "platform/display/art_budget.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace md {

std::size_t artBudgetFor(int width, int height) {
  const std::size_t screen = static_cast<std::size_t>(std::max(width, 0)) *
                             static_cast<std::size_t>(std::max(height, 0)) * 4;
  return std::min(std::size_t{kScreensOfArt} * screen, kMostArtBytes);
}

namespace {

// Pictures of the screen shown rank above any other, however long they took.
constexpr double kShown = 1e9;

double rank(const ArtUse& u, double now) {
  if (now - u.seconds <= kRecentSeconds) return kShown;
  return std::floor(std::max(0.0, u.making) / kFrameSeconds);
}

}  // namespace

bool letGoBefore(const ArtUse& a, const ArtUse& b, double now) {
  return std::make_tuple(rank(a, now), a.frame) < std::make_tuple(rank(b, now), b.frame);
}

}  // namespace md
