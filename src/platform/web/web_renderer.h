#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/picture_pieces.h"
#include "platform/scene/stage.h"

namespace md {

class DisplayObject;
class TextObject;

// Draws a stage on the page's canvas, which the browser paints: the drawings are the browser's
// own SVG pictures, the texts its own Andika. The stage is walked here, as the desktop renderer
// walks it (alpha multiplied down the tree, masked objects drawn in layers and kept where the
// mask's art is opaque), into a list of drawing commands that the page's canvas library carries
// out. The canvas is stretched to fill the output on both axes, anchored top-left. The canvas
// keeps its pixels from picture to picture: where the same art is drawn in the same order as in
// the last picture, only the part where some art moved or changed is painted again.
class WebRenderer {
 public:
  // Nesting deeper than this draws the innermost masked objects unmasked.
  static constexpr int kMaxMaskDepth = 4;

  // For a frame: whether there is a new picture to paint, one that differs from the one last
  // painted (at the canvas's size now, its art decoded since included) and whose drawings the
  // browser has all decoded. Asks for those not decoded yet: a new screen's picture waits for
  // its art, the old one staying up meanwhile. Paints nothing.
  bool newPicture(const Stage& stage);
  // Paints the picture newPicture() found over black: whole, or only where it changed.
  void drawFrame();
  // Has the page make ready, when it is idle, the art of a screen not shown yet (its drawing
  // as its scene file makes it) at the size it would be painted at now, so that a switch to it
  // paints at once. Each call adds to those asked for since the last forgetAhead(); the art of
  // the picture shown always comes first.
  // With `everything`, its hidden art and every frame of its clips are made ready too (else
  // they are only decoded).
  void prepareAhead(const DisplayObject& screen, bool everything = false);
  void forgetAhead();
  // The part of the canvas the last drawFrame() painted.
  PixelRect paintedPart() const { return paintedPart_; }

 private:
  void build(const Stage& stage);
  void walk(const DisplayObject& o, const Affine& parent, double alpha);
  void content(const DisplayObject& o, const Affine& m, double alpha);
  void art(const DisplayObject& o, const Affine& m, double alpha);
  void masked(const DisplayObject& o, const DisplayObject& mask, const Affine& m, double alpha);
  void matrix(const Affine& m);
  std::uint64_t digest() const;
  // Takes in the commands from `begin` on as one piece of the picture.
  void piece(const DisplayObject& o, size_t begin, const PixelRect& rect);

  int width_ = 0, height_ = 0;
  Affine toPixels_;
  int depth_ = 0;
  // The commands of the picture, as numbers; texts point into the stage's own strings.
  std::vector<double> commands_;
  std::vector<std::uint32_t> drawings_;  // every drawing the picture uses
  // The pieces of the picture, and where each one's commands begin.
  std::vector<PicturePiece> pieces_;
  std::vector<size_t> starts_;
  // Of the picture last painted: its pieces, the canvas's size then, and the part painted.
  std::vector<PicturePiece> painted_;
  int paintedWidth_ = 0, paintedHeight_ = 0;
  PixelRect paintedPart_;
  std::vector<double> part_;  // the commands of the pieces painted again
  // The linear part each art is drawn under in this picture, and in the last one painted.
  std::unordered_map<const DisplayObject*, std::array<double, 4>> linear_, lastLinear_;
  std::uint64_t drawn_ = 0;
  int artSeen_ = -1;  // the page's count of decoded drawings when the last picture was drawn
};

}  // namespace md
