#pragma once

#include <optional>

#include "platform/scene/geometry.h"

namespace md {

enum class Facing { Right, Left };

// The special routes a landing can start.
enum class Route { None, Wagon, Alley, Tractor, Bridge, LogSlide, Skateboard };

// What looks different on the board while Dorran rests on a square.
enum class AtRest { None, Present1Hidden, BellHeld, Present2Hidden, FogHidden, ThornsHidden,
                    BoardsOpen, Present3Hidden, GateHidden };

// One square of the map: where Dorran rests and faces, which region's layers apply, and what a
// landing on it stores (or which route it starts).
struct Square {
  int number;
  std::optional<Point> rest;  // none where a route always carries him on
  Facing facing;
  int group;
  int landingLocation;  // stored under "My_CurrentLocation"; -1 for the start square
  int landingPage;      // stored under "My_CurrentPage"
  Route route;
  AtRest atRest;
};

inline constexpr int kLastSquare = 30;

// The square's row; nothing for a number outside 0..30.
const Square* findSquare(int number);

}  // namespace md
