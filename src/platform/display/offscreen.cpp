/*
 * Draws a stage into a surface in main memory instead of a window, so the picture can be read back
 * pixel by pixel or saved as a PNG. The constructor builds a chain in which each link works on the
 * one before: surface, software renderer, texture cache, scene renderer. Drawing fills the
 * surface, and the readers then take its memory directly, so they show whatever the last draw left
 * there.
 */
#include "platform/display/offscreen.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace md {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
  if (!surface_) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
  sdl_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!sdl_) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  art_ = std::make_unique<ArtCache>(sdl_.get());
  renderer_ = std::make_unique<Renderer>(*art_);
}

void OffscreenRenderer::draw(const Stage& stage, SDL_Color background) {
  SDL_SetRenderDrawColor(sdl_.get(), background.r, background.g, background.b, background.a);
  SDL_SetRenderDrawBlendMode(sdl_.get(), SDL_BLENDMODE_NONE);
  SDL_RenderClear(sdl_.get());
  renderer_->draw(stage);
  // SDL may queue draw commands; without the flush, pixel() and writePng() could read the surface
  // before they have run.
  SDL_RenderFlush(sdl_.get());
}

// Gives 0xAARRGGBB. The caller keeps x and y inside the surface, as nothing is checked here. With
// a pitch of 400 bytes, (3, 2) is read at byte 2 * 400 + 3 * 4 = 812.
std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  std::uint32_t p;
  std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  return p;
}

void OffscreenRenderer::writePng(const std::filesystem::path& file) const {
  md::writePng(static_cast<const std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
               surface_->pitch, file);
}

void writePng(const std::uint32_t* pixels, int width, int height, int pitch,
              const std::filesystem::path& file) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    throw std::runtime_error("png " + file.string() + ": no image of that size");
  }
  cairo_surface_flush(image);
  auto* out = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Rows are copied singly because pitch and cairo's stride, both in bytes, may differ. The pixels
  // need no conversion: both formats are native 32-bit words with alpha on top.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * stride);
    std::memcpy(
        row, reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
        static_cast<size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image);
  const cairo_status_t status = cairo_surface_write_to_png(image, file.c_str());
  cairo_surface_destroy(image);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("png " + file.string() + ": " + cairo_status_to_string(status));
  }
}

}  // namespace md
