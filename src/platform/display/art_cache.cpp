#include "platform/display/art_cache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/pixels.h"
#include "platform/scene/drawing.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

// Without a limit of the renderer's own (the software renderer has none), a picture larger than
// this is not worth the memory.
constexpr int kOwnTextureLimit = 8192;

std::int64_t fixed(double v) { return std::llround(v * 1024.0); }

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface makeSurface(int width, int height) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

Surface rasteriseSvg(const Drawing& drawing, double scale, int width, int height) {
  GError* error = nullptr;
  const std::string& svg = drawing.svg();
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    SDL_Log("art: %s: %s", drawing.name().c_str(), error ? error->message : "not a drawing");
    if (error) g_error_free(error);
    return nullptr;
  }
  Surface surface = makeSurface(width, height);
  if (surface) {
    cairo_t* cr = cairo_create(surface.get());
    const RsvgRectangle viewport{0, 0, drawing.box().width * scale, drawing.box().height * scale};
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
      SDL_Log("art: %s: %s", drawing.name().c_str(), error ? error->message : "cannot be drawn");
      if (error) g_error_free(error);
      surface.reset();
    }
    cairo_destroy(cr);
  }
  g_object_unref(handle);
  if (surface) cairo_surface_flush(surface.get());
  return surface;
}

PangoAlignment pangoAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return PANGO_ALIGN_LEFT;
    case TextAlign::Centre:
      return PANGO_ALIGN_CENTER;
    case TextAlign::Right:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

Surface rasteriseText(const TextObject& t, double scale, int width, int height) {
  Surface surface = makeSurface(width, height);
  if (!surface) return nullptr;
  cairo_t* cr = cairo_create(surface.get());
  cairo_scale(cr, scale, scale);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  // Unhinted metrics and unrounded glyph positions: the lines break at the same words at every
  // window size.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_from_string("Andika");
  pango_font_description_set_absolute_size(font, t.fontSize() * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, static_cast<int>(std::lround(t.width() * PANGO_SCALE)));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_alignment(layout, pangoAlign(t.align()));
  pango_layout_set_text(layout, t.text().data(), static_cast<int>(t.text().size()));

  const std::uint32_t c = t.colour();
  cairo_set_source_rgb(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                       (c & 0xff) / 255.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

bool probeBlend(SDL_Renderer* renderer, SDL_BlendMode mode, int access) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, 1, 1);
  if (!t) return false;
  const bool ok = SDL_SetTextureBlendMode(t, mode) == 0;
  SDL_DestroyTexture(t);
  return ok;
}

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, AlphaMode preferred)
    : renderer_(renderer),
      mode_(AlphaMode::Straight),
      blend_(SDL_BLENDMODE_BLEND),
      maskBlend_(SDL_BLENDMODE_INVALID) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const int limit =
      std::min(info.max_texture_width > 0 ? info.max_texture_width : kOwnTextureLimit,
               info.max_texture_height > 0 ? info.max_texture_height : kOwnTextureLimit);
  maxTexture_ = std::min(limit, kOwnTextureLimit);

  const SDL_BlendMode over = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  const SDL_BlendMode keep = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // Premultiplied colour needs both modes on plain textures and on render targets; the software
  // renderer takes neither, so it keeps straight colour.
  if (preferred == AlphaMode::Premultiplied && SDL_RenderTargetSupported(renderer_) &&
      probeBlend(renderer_, over, SDL_TEXTUREACCESS_STATIC) &&
      probeBlend(renderer_, over, SDL_TEXTUREACCESS_TARGET) &&
      probeBlend(renderer_, keep, SDL_TEXTUREACCESS_TARGET)) {
    mode_ = AlphaMode::Premultiplied;
    blend_ = over;
    maskBlend_ = keep;
  }
}

ArtCache::~ArtCache() { clear(); }

double ArtCache::clampScale(double scale, const Rect& box) const {
  const double longest = std::max(box.width, box.height);
  if (longest * scale > maxTexture_) scale = maxTexture_ / longest;
  return scale;
}

bool ArtCache::lookup(const Key& key, const Art*& art) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  it->second.lastUsed = frame_;
  art = it->second.art.texture ? &it->second.art : nullptr;
  return true;
}

const Art* ArtCache::store(const Key& key, Art art) {
  Entry e;
  e.art = art;
  e.bytes = static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height) * 4;
  e.lastUsed = frame_;
  bytes_ += e.bytes;
  auto [it, inserted] = entries_.insert_or_assign(key, e);
  (void)inserted;
  evict();
  return it->second.art.texture ? &it->second.art : nullptr;
}

void ArtCache::evict() {
  while (bytes_ > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUsed < frame_ &&
          (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
        oldest = it;
      }
    }
    if (oldest == entries_.end()) return;  // everything left is in use this frame
    if (oldest->second.art.texture) SDL_DestroyTexture(oldest->second.art.texture);
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
}

namespace {

// Turns cairo's premultiplied pixels into a texture of the renderer.
SDL_Texture* upload(SDL_Renderer* renderer, cairo_surface_t* surface, AlphaMode mode,
                    SDL_BlendMode blend) {
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int stride = cairo_image_surface_get_stride(surface);
  if (mode == AlphaMode::Straight) {
    for (int y = 0; y < h; ++y) {
      unpremultiply(data + static_cast<std::ptrdiff_t>(y) * (stride / 4), w);
    }
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    SDL_Log("art: no texture of %d x %d: %s", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, data, stride);
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

int pixelsFor(double units, double scale) {
  return std::max(1, static_cast<int>(std::ceil(units * scale - 1e-6)));
}

}  // namespace

const Art* ArtCache::drawing(const Drawing& d, double scale) {
  const Key key{0, &d, std::string(), 0, 0, 0, 0, 0, fixed(scale)};
  if (const Art* cached = nullptr; lookup(key, cached)) return cached;

  const Rect& box = d.box();
  const double s = clampScale(scale, box);
  const int w = pixelsFor(box.width, s), h = pixelsFor(box.height, s);
  Art art;
  if (d.inkBox()) {
    ++rasterisations_;
    if (Surface surface = rasteriseSvg(d, s, w, h)) {
      art.texture = upload(renderer_, surface.get(), mode_, blend_);
    }
  }
  if (art.texture) {
    art.width = w;
    art.height = h;
    art.box = {box.x, box.y, w / s, h / s};
  }
  return store(key, art);
}

const Art* ArtCache::text(const TextObject& t, double scale) {
  const Key key{1,
                nullptr,
                t.text(),
                fixed(t.width()),
                fixed(t.height()),
                fixed(t.fontSize()),
                t.colour(),
                static_cast<int>(t.align()),
                fixed(scale)};
  if (const Art* cached = nullptr; lookup(key, cached)) return cached;

  Art art;
  const Rect box{0, 0, t.width(), t.height()};
  if (!t.text().empty() && box.width > 0 && box.height > 0) {
    const double s = clampScale(scale, box);
    const int w = pixelsFor(box.width, s), h = pixelsFor(box.height, s);
    ++rasterisations_;
    if (Surface surface = rasteriseText(t, s, w, h)) {
      art.texture = upload(renderer_, surface.get(), mode_, blend_);
    }
    if (art.texture) {
      art.width = w;
      art.height = h;
      art.box = {0, 0, w / s, h / s};
    }
  }
  return store(key, art);
}

void ArtCache::forget(const Drawing& d) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::get<0>(it->first) == 0 && std::get<1>(it->first) == &d) {
      if (it->second.art.texture) SDL_DestroyTexture(it->second.art.texture);
      bytes_ -= it->second.bytes;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ArtCache::clear() {
  for (auto& [key, e] : entries_) {
    if (e.art.texture) SDL_DestroyTexture(e.art.texture);
  }
  entries_.clear();
  bytes_ = 0;
}

}  // namespace md
