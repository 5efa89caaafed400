#pragma once

#include <SDL.h>

#include <filesystem>

namespace md {

// Draws an SVG drawing square, `size` pixels across, as the icon of a window. Throws AssetError
// naming the file when it cannot be drawn.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& svg, int size);

}  // namespace md
