/*
 * Puts the board's objects in the state a square or region calls for. ResetBoard sets up a resting
 * square through face, SortLayers and KeepDorranInView, while BoardMoves calls the first two
 * itself during a move. The class holds only references to the scene's objects, so the board must
 * outlive it.
 */
#include "board/board_layout.h"

#include <algorithm>
#include <vector>

#include "platform/scene/scene_file.h"

namespace md {

// Members are set in the order the header declares them: board_ and scene_ come first because
// find() uses them, mapBoy_ before its parts and fence_ before poster_.
BoardLayout::BoardLayout(DisplayObject& gameBoard, std::string_view scene)
    : board_(gameBoard),
      scene_(scene),
      mapBoy_(find("MapBoy")),
      figure_(require(mapBoy_, "Figure", scene_)),
      shirt_(requireClip(mapBoy_, "MyShirt", scene_)),
      arm_(requireClip(mapBoy_, "Arm", scene_)),
      blackout_(find("Blackout")),
      spinner_(find("BigSpinner")),
      activate_(find("Activate")),
      topStuff_(find("TopStuff")),
      firstRun_(find("FirstRun")),
      bigBuilding_(find("BigBuilding")),
      alley_(find("Alley")),
      fog_(find("Fog")),
      logSlide_(find("LogSlide")),
      fence_(find("Fence")),
      rainCloud_(find("RainCloud")),
      poster_(require(fence_, "Poster", scene_)) {}

DisplayObject& BoardLayout::find(const char* path) { return require(board_, path, scene_); }

void BoardLayout::face(Facing facing, int shirt) {
  mapBoy_.setScaleX(facing == Facing::Right ? 1 : -1);
  shirt_.gotoAndStop(facing == Facing::Right ? shirt : shirt + 30);
}

// The poster is handled before the location is checked, so it shows even where there is no resting
// place. The switch changes only the square's own prop and brings no other back.
void BoardLayout::ResetBoard(int location, int shirt, bool posterUp, int& layerOrder) {
  if (posterUp) poster_.setAlpha(1);
  const Square* sq = findSquare(location);
  if (!sq || !sq->rest) return;
  switch (sq->atRest) {
    case AtRest::None:
      break;
    case AtRest::Present1Hidden:
      find("Present1").setVisible(false);
      break;
    case AtRest::Present2Hidden:
      find("Present2").setVisible(false);
      break;
    case AtRest::Present3Hidden:
      find("Present3").setVisible(false);
      break;
    case AtRest::BellHeld:
      // Faded, not hidden: the step on to the next square fades it back in.
      find("Bell").setAlpha(0);
      arm_.gotoAndStop(3);
      break;
    case AtRest::FogHidden:
      fog_.setVisible(false);
      break;
    case AtRest::ThornsHidden:
      require(topStuff_, "Thorns", scene_).setVisible(false);
      break;
    case AtRest::BoardsOpen: {
      DisplayObject& boards = find("Boards");
      // The same places as kBoardOpen1 and kBoardOpen2 in board_moves.cpp; change them together.
      require(boards, "Board1", scene_).setPosition({25, 28});
      require(boards, "Board2", scene_).setPosition({-1, 44});
      break;
    }
    case AtRest::GateHidden:
      find("Gate").setVisible(false);
      break;
  }
  face(sq->facing, shirt);
  layerOrder = sq->group;
  SortLayers(layerOrder);
  mapBoy_.setPosition(*sq->rest);
  // Comes after setPosition, since the scale is worked out from his y.
  KeepDorranInView();
}

void BoardLayout::SortLayers(int layerOrder) {
  std::vector<DisplayObject*> raised;
  switch (layerOrder) {
    case 1:
      raised = {&spinner_, &activate_, &mapBoy_, &topStuff_, &firstRun_};
      break;
    case 2:
      raised = {&spinner_, &activate_, &mapBoy_,   &bigBuilding_,
                &alley_,   &fog_,      &topStuff_, &firstRun_};
      break;
    case 3:
      raised = {&spinner_, &activate_, &mapBoy_, &logSlide_, &fence_, &topStuff_, &rainCloud_};
      break;
    default:
      return;
  }
  blackout_.toIndex(0);
  // Each one goes above the one before, so the last in the list ends topmost.
  for (DisplayObject* o : raised) o->toTop();
}

void BoardLayout::LayerOrderSpin() {
  blackout_.toTop();
  spinner_.toTop();
}

void BoardLayout::KeepDorranInView() {
  // Full size from the middle of the map down; at the top row of squares (y 108) about two
  // thirds, so his 148 units of height fit beneath the top edge.
  constexpr double kFullFrom = 420, kTop = 108, kSmallest = 0.68;
  // At y 264, far is 156 / 312 = 0.5 and the scale 1 - 0.32 * 0.5 = 0.84. At y 625 the clamp holds
  // far at 0 and the scale at 1.
  const double far = std::clamp((kFullFrom - mapBoy_.y()) / (kFullFrom - kTop), 0.0, 1.0);
  // Scales the Figure inside, because MapBoy's own x scale holds the mirroring that face() sets.
  figure_.setScale(1 - (1 - kSmallest) * far);
}

}  // namespace md
