#include "sim/shot.h"

#include <stdexcept>

namespace md {

void writeShot(Stage&, const std::filesystem::path&) {
  throw std::runtime_error("shot: the renderer is not built yet");
}

}  // namespace md
