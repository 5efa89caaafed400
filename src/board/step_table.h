#pragma once

#include <optional>

#include "platform/scene/geometry.h"

namespace md {

// What else happens as Dorran passes or lands on a square.
enum class StepExtra {
  None,
  WagonFades,       // the wagon fades away and back
  Present1Fades,
  BellFades,
  BellBack,         // the arm lets go of the bell and the bell fades back in
  Present2Fades,
  FogFades,
  ThornsFade,
  BoardsOpenAndClose,
  BoardsClose,
  Present3Fades,
  SkateboardFades,
  PickUpPresent1,
  PickUpBell,
  PickUpPresent2,
  PickUpPresent3,
};

// One step of a move: onto `square`, with its sound, its walk (a curve through `through` to
// `to`) and its extras. Facing, group and what a landing stores are the square table's.
struct Step {
  int square;
  const char* sound;  // a sound handle, or none
  Point through;
  Point to;
  bool scared;        // the head shows "Scared" rather than "Happy" when he lands here
  StepExtra passing;
  StepExtra landing;
  std::optional<Point> landingTo;  // where a landing stops, if not at `to`
};

// The step onto a square from 1 to 30; nothing otherwise. Square 1 is walked straight and
// quickly after the slide; square 30 always lands.
const Step* findStep(int square);

}  // namespace md
