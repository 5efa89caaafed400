#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/scene/stage.h"

namespace md {

class DisplayObject;
class TextObject;

// Draws a stage on the page's canvas, which the browser paints: the drawings are the browser's
// own SVG pictures, the texts its own Andika. The stage is walked here, as the desktop renderer
// walks it (alpha multiplied down the tree, masked objects drawn in layers and kept where the
// mask's art is opaque), into a list of drawing commands that the page's canvas library carries
// out. The canvas is stretched to fill the output on both axes, anchored top-left.
class WebRenderer {
 public:
  // Nesting deeper than this draws the innermost masked objects unmasked.
  static constexpr int kMaxMaskDepth = 4;

  // For a frame: whether there is a new picture to paint, one that differs from the one last
  // painted (at the canvas's size now, its art decoded since included) and whose drawings the
  // browser has all decoded. Asks for those not decoded yet: a new screen's picture waits for
  // its art, the old one staying up meanwhile. Paints nothing.
  bool newPicture(const Stage& stage);
  // Paints the picture newPicture() found, whole, over black.
  void drawFrame();

 private:
  void build(const Stage& stage);
  void walk(const DisplayObject& o, const Affine& parent, double alpha);
  void content(const DisplayObject& o, const Affine& m, double alpha);
  void art(const DisplayObject& o, const Affine& m, double alpha);
  void masked(const DisplayObject& o, const DisplayObject& mask, const Affine& m, double alpha);
  void matrix(const Affine& m);
  std::uint64_t digest() const;

  int width_ = 0, height_ = 0;
  Affine toPixels_;
  int depth_ = 0;
  // The commands of the picture, as numbers; texts point into the stage's own strings.
  std::vector<double> commands_;
  std::vector<std::uint32_t> drawings_;  // every drawing the picture uses
  std::uint64_t drawn_ = 0;
  int artSeen_ = -1;  // the page's count of decoded drawings when the last picture was drawn
};

}  // namespace md
