#include "platform/display/art_cache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/display/pixels.h"
#include "platform/display/text_layout.h"
#include "platform/scene/drawing.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

// Without a limit of the renderer's own (the software renderer has none), a picture larger than
// this is not worth the memory.
constexpr int kOwnTextureLimit = 8192;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

bool paintSvg(cairo_t* cr, const Drawing& drawing) {
  GError* error = nullptr;
  const std::string& svg = drawing.svg();
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    SDL_Log("art: %s: %s", drawing.name().c_str(), error ? error->message : "not a drawing");
    if (error) g_error_free(error);
    return false;
  }
  // The viewport is the viewBox itself, so the drawing's units are the context's.
  const Rect& b = drawing.box();
  const RsvgRectangle viewport{b.x, b.y, b.width, b.height};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (!ok) {
    SDL_Log("art: %s: %s", drawing.name().c_str(), error ? error->message : "cannot be drawn");
    if (error) g_error_free(error);
  }
  g_object_unref(handle);
  return ok;
}

bool paintText(cairo_t* cr, const TextObject& t) {
  const TextLayout text(cr, t);
  const std::uint32_t c = t.colour();
  cairo_set_source_rgb(cr, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                       (c & 0xff) / 255.0);
  cairo_translate(cr, text.shift, 0);
  pango_cairo_show_layout(cr, text.layout);
  return true;
}

// The marker's colour: a warm honey yellow, light enough for the dark words to read on it.
constexpr double kMarkerRed = 1.0, kMarkerGreen = 0.80, kMarkerBlue = 0.36, kMarkerAlpha = 0.75;

// The marker reaches a little past the word's letters on every side, in parts of the font size,
// but never out of the text's box: what is drawn of a text stays inside its box.
Rect markerBox(const Rect& word, const TextObject& t) {
  const double across = 0.14 * t.fontSize();
  const double up = 0.02 * t.fontSize(), down = 0.04 * t.fontSize();
  const double left = std::max(0.0, word.x - across), top = std::max(0.0, word.y + up);
  const double right = std::min(t.width(), word.right() + across);
  const double bottom = std::min(t.height(), word.bottom() + down);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

bool paintMarker(cairo_t* cr, const Rect& box) {
  const double r = std::min(box.height, box.width) * 0.3;
  cairo_new_sub_path(cr);
  cairo_arc(cr, box.right() - r, box.y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, box.right() - r, box.bottom() - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, box.x + r, box.bottom() - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, box.x + r, box.y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, kMarkerRed, kMarkerGreen, kMarkerBlue, kMarkerAlpha);
  cairo_fill(cr);
  return true;
}

// The linear part of `m` on a grid of 1/q, q a power of two of at least twice the art's reach
// from its origin: no point of `box` moves by more than a quarter pixel.
Affine rounded(const Affine& m, const Rect& box) {
  const double reach = std::max(
      {1.0, std::abs(box.x) + std::abs(box.y), std::abs(box.right()) + std::abs(box.y),
       std::abs(box.x) + std::abs(box.bottom()), std::abs(box.right()) + std::abs(box.bottom())});
  const double q = std::exp2(std::ceil(std::log2(2 * reach)));
  auto r = [q](double v) { return std::round(v * q) / q; };
  return {r(m.a), r(m.b), r(m.c), r(m.d), 0, 0};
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
  paintInTexture_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;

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

std::optional<Affine> Art::toLocal() const {
  const auto inverse = linear.inverted();
  if (!inverse) return std::nullopt;
  return *inverse * Affine::translation(x, y);
}

namespace {

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void ArtCache::beginFrame() {
  ++frame_;
  now_ = seconds();
}

bool ArtCache::lookup(const Key& key, const Art*& art) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  it->second.use.frame = frame_;
  it->second.use.seconds = now_;
  art = it->second.art.texture ? &it->second.art : nullptr;
  return true;
}

const Art* ArtCache::store(const Key& key, Art art, double making) {
  Entry e;
  e.art = art;
  e.bytes = static_cast<std::size_t>(art.width) * static_cast<std::size_t>(art.height) * 4;
  e.use = {frame_, now_, making};
  bytes_ += e.bytes;
  mostBytes_ = std::max(mostBytes_, bytes_);
  auto [it, inserted] = entries_.insert_or_assign(key, e);
  (void)inserted;
  evict();
  return it->second.art.texture ? &it->second.art : nullptr;
}

std::size_t ArtCache::bytesThisFrame() const {
  std::size_t n = 0;
  for (const auto& [key, e] : entries_) {
    if (e.use.frame == frame_) n += e.bytes;
  }
  return n;
}

void ArtCache::fitTo(int width, int height) {
  if (budgetSet_ || width <= 0 || height <= 0) return;
  budget_ = artBudgetFor(width, height);
  screen_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void ArtCache::holdBeside(std::size_t bytes) {
  beside_ = bytes;
  evict();
}

std::size_t ArtCache::budget() const {
  const std::size_t floor = budgetSet_ ? budget_ / kScreensOfArt : std::min(budget_, screen_);
  return budget_ > beside_ + floor ? budget_ - beside_ : std::min(budget_, floor);
}

void ArtCache::evict(std::size_t incoming) {
  const std::size_t budget = this->budget();
  while (bytes_ + incoming > budget) {
    auto first = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (mayLetGo(it->second.use, frame_) &&
          (first == entries_.end() || letGoBefore(it->second.use, first->second.use, now_))) {
        first = it;
      }
    }
    if (first == entries_.end()) return;  // everything left is in use this frame
    destroy(first->second);
    entries_.erase(first);
  }
}

void ArtCache::destroy(Entry& e) {
  if (e.art.texture) SDL_DestroyTexture(e.art.texture);
  bytes_ -= e.bytes;
  letGo_ += e.bytes;
}

namespace {

// Tells whether every pixel's alpha is 255 and, for straight colour, turns cairo's
// premultiplied pixels into straight ones, in place.
bool finishPixels(std::uint32_t* data, int w, int h, int stride, AlphaMode mode) {
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = data + static_cast<std::ptrdiff_t>(y) * (stride / 4);
    opaque = opaque && allOpaque(row, w);
    if (mode == AlphaMode::Straight) unpremultiply(row, w);
  }
  return opaque;
}

// Clears a surface made on pixels of its own, which cairo then knows as clear, as it knows a
// surface it made: its first paint then takes the same shortcuts, to the same pixels.
void clear(cairo_surface_t* surface) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// Where a picture is painted. On a renderer whose streaming textures lock onto their own pixels
// (the software renderer's are plain surfaces), cairo paints straight into the texture, so the
// picture is never held twice, not even for a moment; elsewhere into a surface of its own that
// is copied into a static texture after.
class Canvas {
 public:
  Canvas(SDL_Renderer* renderer, bool inTexture, int w, int h) : renderer_(renderer), w_(w), h_(h) {
    if (inTexture) {
      texture_ =
          SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      void* pixels = nullptr;
      int pitch = 0;
      if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        if (pitch == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) {
          surface_.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                             CAIRO_FORMAT_ARGB32, w, h, pitch));
          clear(surface_.get());
        }
        locked_ = true;
      }
      if (!surface_ && texture_) drop();
    }
    if (!surface_) surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  }
  ~Canvas() { drop(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_surface_t* surface() const { return surface_.get(); }
  std::uint32_t* pixels() const {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
  }
  int stride() const { return cairo_image_surface_get_stride(surface_.get()); }

  // The texture holding the painted pixels, in the cache's alpha mode; null when the renderer
  // refused one. `opaque` tells whether every pixel's alpha is 255.
  SDL_Texture* take(AlphaMode mode, SDL_BlendMode blend, bool& opaque) {
    cairo_surface_flush(surface_.get());
    opaque = finishPixels(pixels(), w_, h_, stride(), mode);
    SDL_Texture* t = texture_;
    if (t) {
      surface_.reset();
      SDL_UnlockTexture(t);
      locked_ = false;
      texture_ = nullptr;
    } else {
      t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w_, h_);
      if (!t) {
        SDL_Log("art: no texture of %d x %d: %s", w_, h_, SDL_GetError());
        return nullptr;
      }
      SDL_UpdateTexture(t, nullptr, pixels(), stride());
    }
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }

 private:
  void drop() {
    surface_.reset();
    if (!texture_) return;
    if (locked_) SDL_UnlockTexture(texture_);
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    locked_ = false;
  }

  SDL_Renderer* renderer_;
  int w_, h_;
  SDL_Texture* texture_ = nullptr;
  bool locked_ = false;
  Surface surface_;
};

// The whole pixels that `box` covers under `linear`: false when they are too many to count.
bool pixelBox(const Rect& box, const Affine& linear, int& x, int& y, int& w, int& h) {
  // Float noise on an edge that lands on a whole pixel must not add a row.
  constexpr double kSlack = 1e-6;
  constexpr double kFar = 1 << 30;
  const Rect r = linear.mapRect(box);
  if (!(std::abs(r.x) < kFar && std::abs(r.y) < kFar && std::abs(r.right()) < kFar &&
        std::abs(r.bottom()) < kFar)) {
    return false;
  }
  x = static_cast<int>(std::floor(r.x + kSlack));
  y = static_cast<int>(std::floor(r.y + kSlack));
  w = std::max(1, static_cast<int>(std::ceil(r.right() - kSlack)) - x);
  h = std::max(1, static_cast<int>(std::ceil(r.bottom() - kSlack)) - y);
  return true;
}

}  // namespace

const Art* ArtCache::make(const Key& key, const Rect& box, const Paint& paint) {
  Art art;
  art.linear = {key.a, key.b, key.c, key.d, 0, 0};
  int x = 0, y = 0, w = 0, h = 0;
  if (!pixelBox(box, art.linear, x, y, w, h)) return store(key, Art{});
  if (std::max(w, h) > maxTexture_) {
    const Rect r = art.linear.mapRect(box);
    const double k = (maxTexture_ - 2) / std::max(r.width, r.height);
    art.linear = {art.linear.a * k, art.linear.b * k, art.linear.c * k, art.linear.d * k, 0, 0};
    art.reduced = true;
  }
  // librsvg sizes the layers of translucent groups from two corners of the viewport under the
  // context's map, and fails where that span is negative on an axis. Drawn with the axes flipped
  // to keep it positive, the picture is flipped back after: whole-pixel flips are exact.
  const Point span = art.linear.apply({box.width, box.height});
  const bool flipX = span.x < 0, flipY = span.y < 0;
  const Affine& l = art.linear;
  const Affine drawn{
      flipX ? -l.a : l.a, flipY ? -l.b : l.b, flipX ? -l.c : l.c, flipY ? -l.d : l.d, 0, 0};
  pixelBox(box, drawn, x, y, w, h);

  // Room first: the pictures let go are then never held together with the one made.
  evict(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  ++rasterisations_;
  const double start = seconds();
  Canvas canvas(renderer_, paintInTexture_, w, h);
  if (cairo_surface_status(canvas.surface()) != CAIRO_STATUS_SUCCESS) return store(key, Art{});
  cairo_t* cr = cairo_create(canvas.surface());
  cairo_matrix_t m;
  cairo_matrix_init(&m, drawn.a, drawn.b, drawn.c, drawn.d, -x, -y);
  cairo_set_matrix(cr, &m);
  // A flattened map leaves the context in error: the picture has no pixels.
  const bool painted = cairo_status(cr) == CAIRO_STATUS_SUCCESS && paint(cr);
  cairo_destroy(cr);
  if (!painted) return store(key, Art{});
  cairo_surface_flush(canvas.surface());
  flip(canvas.pixels(), w, h, canvas.stride(), flipX, flipY);

  art.texture = canvas.take(mode_, blend_, art.opaque);
  if (!art.texture) return store(key, Art{});
  art.x = flipX ? -(x + w) : x;
  art.y = flipY ? -(y + h) : y;
  art.width = w;
  art.height = h;
  return store(key, art, seconds() - start);
}

ArtCache::Key ArtCache::keyOf(const Drawing& d, const Affine& linear) {
  const Affine r = rounded(linear, d.box());
  return {0, reinterpret_cast<std::uintptr_t>(&d), {}, 0, 0, 0, 0, 0, r.a, r.b, r.c, r.d, 0};
}

ArtCache::Key ArtCache::keyOf(const TextObject& t, const Affine& linear) {
  const Affine r = rounded(linear, {0, 0, t.width(), t.height()});
  return {1,          0,
          t.text(),   t.width(),
          t.height(), t.fontSize(),
          t.colour(), static_cast<int>(t.align()),
          r.a,        r.b,
          r.c,        r.d,
          0};
}

ArtCache::Key ArtCache::markerKeyOf(const TextObject& t, const Affine& linear) {
  Key key = keyOf(t, linear);
  key.kind = 2;
  key.word = t.litWord();
  return key;
}

const Art* ArtCache::marker(const TextObject& t, const Affine& linear) {
  if (t.litWord() <= 0) return nullptr;
  const Key key = markerKeyOf(t, linear);
  if (const Art* cached = nullptr; lookup(key, cached)) return cached;
  const auto word = textWordBox(t, t.litWord());
  if (!word) return store(key, Art{});
  const Rect box = markerBox(*word, t);
  if (!(box.width > 0 && box.height > 0)) return store(key, Art{});
  return make(key, box, [box](cairo_t* cr) { return paintMarker(cr, box); });
}

bool ArtCache::has(const Drawing& d, const Affine& linear) {
  const Art* art = nullptr;
  return lookup(keyOf(d, linear), art);
}

bool ArtCache::has(const TextObject& t, const Affine& linear) {
  const Art* art = nullptr;
  return lookup(keyOf(t, linear), art);
}

const Art* ArtCache::drawing(const Drawing& d, const Affine& linear) {
  const Key key = keyOf(d, linear);
  if (const Art* cached = nullptr; lookup(key, cached)) return cached;
  return make(key, d.box(), [&d](cairo_t* cr) { return paintSvg(cr, d); });
}

const Art* ArtCache::text(const TextObject& t, const Affine& linear) {
  const Rect box{0, 0, t.width(), t.height()};
  const Key key = keyOf(t, linear);
  if (const Art* cached = nullptr; lookup(key, cached)) return cached;
  if (t.text().empty() || !(box.width > 0 && box.height > 0)) return store(key, Art{});
  return make(key, box, [&t](cairo_t* cr) { return paintText(cr, t); });
}

void ArtCache::forget(const Drawing& d) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.kind == 0 && it->first.drawing == reinterpret_cast<std::uintptr_t>(&d)) {
      destroy(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ArtCache::clear() {
  for (auto& [key, e] : entries_) destroy(e);
  entries_.clear();
}

}  // namespace md
