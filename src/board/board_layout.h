#pragma once

#include <string>
#include <string_view>

#include "board/square_table.h"
#include "platform/scene/clip.h"

namespace md {

// The board's objects that the squares and the regions change: Dorran's place, facing and shirt,
// the props at rest, and the stacking of each region's foreground art above him.
class BoardLayout {
 public:
  // Finds every object it drives inside `gameBoard`; a missing one names the scene and object.
  BoardLayout(DisplayObject& gameBoard, std::string_view scene);

  // Dorran and the props as the stored square has them. `layerOrder` is set to the square's
  // region where the square has a resting place, and left as it was otherwise.
  void ResetBoard(int location, int shirt, bool posterUp, int& layerOrder);
  // Restacks for the region: the cover to the bottom, then the region's list to the top in order.
  void SortLayers(int layerOrder);
  // The spinner topmost with its cover directly beneath it.
  void LayerOrderSpin();
  // Facing and shirt picture are always set together: mirrored, he wears frame shirt + 30.
  void face(Facing facing, int shirt);

  // Dorran is drawn smaller the higher up the map he stands, as if farther off, so that his
  // whole figure stays on the screen on the top row of squares and on every way there.
  void KeepDorranInView();

  DisplayObject& mapBoy() { return mapBoy_; }

 private:
  DisplayObject& find(const char* path);

  DisplayObject& board_;
  std::string scene_;
  DisplayObject& mapBoy_;
  DisplayObject& figure_;
  Clip& shirt_;
  Clip& arm_;
  DisplayObject& blackout_;
  DisplayObject& spinner_;
  DisplayObject& activate_;
  DisplayObject& topStuff_;
  DisplayObject& firstRun_;
  DisplayObject& bigBuilding_;
  DisplayObject& alley_;
  DisplayObject& fog_;
  DisplayObject& logSlide_;
  DisplayObject& fence_;
  DisplayObject& rainCloud_;
  DisplayObject& poster_;
};

}  // namespace md
