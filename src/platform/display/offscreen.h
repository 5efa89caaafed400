#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/display/art_cache.h"
#include "platform/display/renderer.h"

namespace md {

// SDL's software renderer drawing into a surface of its own: needs no window and no video
// driver. Its art cache lives as long as it does.
class OffscreenRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or the renderer.
  OffscreenRenderer(int width, int height);
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  SDL_Renderer* sdl() { return sdl_.get(); }
  ArtCache& art() { return *art_; }
  Renderer& renderer() { return *renderer_; }

  // Fills the surface with `background`, then draws the stage over it.
  void draw(const Stage& stage, SDL_Color background = {0, 0, 0, 255});
  // 0xAARRGGBB. Blending over a cleared surface leaves premultiplied colour, as cairo keeps it;
  // over an opaque background the two are the same.
  std::uint32_t pixel(int x, int y) const;
  // Throws std::runtime_error naming the file when it cannot be written.
  void writePng(const std::filesystem::path& file) const;

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  // Members go in reverse: textures before their renderer, the renderer before its surface.
  std::unique_ptr<SDL_Surface, Free> surface_;
  std::unique_ptr<SDL_Renderer, Free> sdl_;
  std::unique_ptr<ArtCache> art_;
  std::unique_ptr<Renderer> renderer_;
};

// Writes premultiplied ARGB8888 pixels as a PNG; throws std::runtime_error naming the file.
void writePng(const std::uint32_t* pixels, int width, int height, int pitch,
              const std::filesystem::path& file);

}  // namespace md
