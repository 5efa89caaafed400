#pragma once

#include <cstddef>
#include <cstdint>

namespace md {

// How much art the art cache keeps, and which picture it lets go first when it must.

// Screens of pixels the budget holds: the art of the screen shown, what its moves and turns
// make, and the screens a child goes back to.
inline constexpr int kScreensOfArt = 10;
// But never more than this, whatever the output's size: past twice the canvas' size ten screens
// would be far more memory than the largest page's art (its rain included) with its mask's layer,
// the most one screen needs.
inline constexpr std::size_t kMostArtBytes = std::size_t{112} << 20;

// The budget for an output of `width` x `height` pixels.
std::size_t artBudgetFor(int width, int height);

// What the cache knows of a picture when it must let one go.
struct ArtUse {
  std::uint64_t frame;  // the frame that last drew it
  double seconds;       // and when
  double making;        // seconds it took to make
};

// A picture drawn this long ago or less belongs to the screen shown: its animations' frames too.
inline constexpr double kRecentSeconds = 1.0;
// A picture made within a frame's time is made behind the old picture, a slice a frame, and a
// screen that lacks it comes a frame or so later; one that takes longer holds the screen that long.
inline constexpr double kFrameSeconds = 1.0 / 60;

// Never the pictures of the frame being drawn.
inline bool mayLetGo(const ArtUse& u, std::uint64_t frame) { return u.frame < frame; }
// Whether `a` goes before `b`: first the pictures of screens left, those that take the fewest
// whole frames to make again first, so that going back to a screen finds the pictures that would
// hold it longest (the board's map); last the pictures of the screen shown. Among the same, the
// one drawn longest ago first.
bool letGoBefore(const ArtUse& a, const ArtUse& b, double now);

}  // namespace md
