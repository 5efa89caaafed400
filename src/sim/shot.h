#pragma once

#include <filesystem>

#include "platform/scene/stage.h"

namespace md {

// Draws the stage as the device program would and writes it as a 1152 x 768 PNG.
void writeShot(Stage& stage, const std::filesystem::path& file);

}  // namespace md
