#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

#include "platform/common/errors.h"
#include "platform/scene/drawing.h"

namespace md {
namespace {

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle parse(const std::string& svg, const std::string& name) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    std::string why = error ? error->message : "not a drawing";
    if (error) g_error_free(error);
    throw AssetError("drawing " + name + ": " + why);
  }
  return Handle(handle);
}

Rect boxOf(RsvgHandle* handle, const std::string& name) {
  gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
  RsvgLength width{}, height{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                       &viewBox);
  if (hasViewBox) return {viewBox.x, viewBox.y, viewBox.width, viewBox.height};
  double w = 0, h = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) return {0, 0, w, h};
  throw AssetError("drawing " + name + ": has neither a viewBox nor a size");
}

}  // namespace

Rect Drawing::parseBox(const std::string& svg, const std::string& name) {
  return boxOf(parse(svg, name).get(), name);
}

void Drawing::loaded() const {}

Drawing::Mask Drawing::drawMask() const {
  auto handle = parse(svg_, name_);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth_, maskHeight_);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, box_.width * maskScale_, box_.height * maskScale_};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  if (error) g_error_free(error);
  if (drawn) {
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < maskHeight_; ++y) {
      std::copy_n(pixels + static_cast<size_t>(y) * stride, maskWidth_,
                  alpha_.begin() + static_cast<std::ptrdiff_t>(y) * maskWidth_);
    }
  }
  cairo_surface_destroy(surface);
  return drawn ? Mask::Drawn : Mask::Failed;
}

}  // namespace md
