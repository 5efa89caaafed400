#include "platform/scene/drawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/common/errors.h"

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

std::shared_ptr<const Drawing> Drawing::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError("drawing " + file.string() + ": file not found");
  std::ostringstream text;
  text << in.rdbuf();
  return fromSvg(text.str(), file.string());
}

std::shared_ptr<const Drawing> Drawing::fromSvg(std::string svg, std::string name) {
  auto handle = parse(svg, name);
  std::shared_ptr<Drawing> d(new Drawing());
  d->name_ = std::move(name);
  d->box_ = boxOf(handle.get(), d->name_);
  if (!(d->box_.width > 0 && d->box_.height > 0)) {
    throw AssetError("drawing " + d->name_ + ": has an empty viewBox");
  }
  d->svg_ = std::move(svg);
  return d;
}

void Drawing::rasterise() const {
  if (rasterised_) return;
  rasterised_ = true;
  // One pixel per unit, finer for small drawings so that thin parts still hit.
  const double longest = std::max(box_.width, box_.height);
  maskScale_ = std::clamp(128.0 / longest, 1.0, 4.0);
  maskWidth_ = static_cast<int>(std::ceil(box_.width * maskScale_));
  maskHeight_ = static_cast<int>(std::ceil(box_.height * maskScale_));
  alpha_.assign(static_cast<size_t>(maskWidth_) * maskHeight_, 0);

  // It parsed when it was loaded; a drawing that then fails to draw has no ink to touch.
  auto handle = parse(svg_, name_);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth_, maskHeight_);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, box_.width * maskScale_, box_.height * maskScale_};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  cairo_destroy(cr);
  if (error) g_error_free(error);
  if (!drawn) {
    cairo_surface_destroy(surface);
    return;
  }
  cairo_surface_flush(surface);

  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int minX = maskWidth_, minY = maskHeight_, maxX = -1, maxY = -1;
  for (int y = 0; y < maskHeight_; ++y) {
    for (int x = 0; x < maskWidth_; ++x) {
      const std::uint8_t a = pixels[y * stride + x];
      if (!a) continue;
      alpha_[static_cast<size_t>(y) * maskWidth_ + x] = a;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  cairo_surface_destroy(surface);
  if (maxX >= 0) {
    const double s = maskScale_;
    ink_ = Rect{box_.x + minX / s, box_.y + minY / s, (maxX - minX + 1) / s, (maxY - minY + 1) / s};
  }
}

const std::optional<Rect>& Drawing::inkBox() const {
  rasterise();
  return ink_;
}

bool Drawing::opaqueAt(Point local) const {
  rasterise();
  const double px = std::floor((local.x - box_.x) * maskScale_);
  const double py = std::floor((local.y - box_.y) * maskScale_);
  if (px < 0 || py < 0 || px >= maskWidth_ || py >= maskHeight_) return false;
  return alpha_[static_cast<size_t>(py) * maskWidth_ + static_cast<size_t>(px)] != 0;
}

std::shared_ptr<const Drawing> DrawingLibrary::get(const std::string& file) {
  // A path that climbs out of the art folders is refused, whatever a scene file says.
  const std::filesystem::path relative = std::filesystem::path(file).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
    throw AssetError("drawing " + file + ": not a path inside the art folder");
  }
  const std::string key = relative.string();
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::filesystem::path found = roots_.front() / relative;
  for (const auto& root : roots_) {
    std::error_code ec;
    if (std::filesystem::exists(root / relative, ec)) {
      found = root / relative;
      break;
    }
  }
  auto drawing = Drawing::load(found);
  cache_.emplace(key, drawing);
  return drawing;
}

}  // namespace md
