#include "sim/shot.h"

#include "platform/display/offscreen.h"

namespace md {

void writeShot(Stage& stage, const std::filesystem::path& file) {
  // One renderer for the whole run, so its art cache carries over from shot to shot.
  static OffscreenRenderer offscreen(static_cast<int>(Stage::kWidth),
                                     static_cast<int>(Stage::kHeight));
  offscreen.draw(stage);
  offscreen.writePng(file);
}

}  // namespace md
