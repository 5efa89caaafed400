/*
 * Draws an SVG into a cairo image with librsvg, converts the pixels in place to straight alpha,
 * and lends the same memory to SDL as the icon's surface.
 */
#include "platform/display/window_icon.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/common/errors.h"
#include "platform/display/pixels.h"

namespace md {

void setWindowIcon(SDL_Window* window, const std::filesystem::path& svg, int size) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_file(svg.c_str(), &error), g_object_unref);
  if (!handle) {
    const std::string why = error ? error->message : "not a drawing";
    if (error) g_error_free(error);
    throw AssetError("icon " + svg.string() + ": " + why);
  }
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  if (!drawn) {
    if (error) g_error_free(error);
    throw AssetError("icon " + svg.string() + ": cannot be drawn");
  }
  // Cairo may still hold back drawing; it must be finished before the pixels are read directly.
  cairo_surface_flush(surface.get());

  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
  const int stride = cairo_image_surface_get_stride(surface.get());
  // The stride is in bytes but the pointer steps by four-byte pixels: a stride of 256 puts the
  // next row 64 pixels on.
  for (int y = 0; y < size; ++y) unpremultiply(pixels + y * stride / 4, size);
  // This surface only borrows the pixels, so the cairo surface has to outlive it.
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, size, size, 32, stride, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) throw AssetError(std::string("icon: ") + SDL_GetError());
  SDL_SetWindowIcon(window, icon);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

}  // namespace md
