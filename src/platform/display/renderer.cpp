#include "platform/display/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/pixels.h"
#include "platform/scene/drawing.h"
#include "platform/scene/mask_layer.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The largest stretch a matrix gives any direction: its largest singular value.
double largestScale(const Affine& m) {
  const double t = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
  const double det = m.determinant();
  return std::sqrt(std::max(0.0, (t + std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2));
}

// The largest and smallest powers of two of an object's own scale that art is rasterised at for
// quads.
constexpr double kLargestBucket = 4;
constexpr double kSmallestBucket = 0.25;

// For quads, art is rasterised at a power of two of its object's own scale, so a drawing shown
// larger stays sharp without a new picture for every step of a scale tween. Up to 1.19 times the
// raster is close enough.
double scaleBucket(double scale) {
  const double e = std::ceil(std::log2(scale) - 0.25);
  return std::clamp(std::exp2(e), kSmallestBucket, kLargestBucket);
}

// FNV-1a over the bytes of each value, in order.
template <class T>
void mix(std::uint64_t& h, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ p[i]) * 0x100000001b3ull;
}

void mixText(std::uint64_t& h, const TextObject& t) {
  for (char c : t.text()) mix(h, c);
  mix(h, t.width());
  mix(h, t.height());
  mix(h, t.fontSize());
  mix(h, t.colour());
  mix(h, static_cast<int>(t.align()));
  mix(h, t.litWord());
}

// The box a piece of art is drawn in, in its own units; none for an object that draws nothing.
std::optional<Rect> artBox(const DisplayObject& o) {
  if (o.kind() == Kind::Text) {
    const auto& t = static_cast<const TextObject&>(o);
    return Rect{0, 0, t.width(), t.height()};
  }
  if (o.art()) return o.art()->box();
  return std::nullopt;
}

// The pixels that art in `box` under `m` may touch, with two pixels of slack: edges are
// antialiased, and copies land on the nearest whole pixel.
SDL_Rect pixelsOf(const Rect& box, const Affine& m) {
  const Rect r = m.mapRect(box);
  const int x = static_cast<int>(std::floor(r.x)) - 2, y = static_cast<int>(std::floor(r.y)) - 2;
  return {x, y, static_cast<int>(std::ceil(r.right())) + 2 - x,
          static_cast<int>(std::ceil(r.bottom())) + 2 - y};
}

bool overlaps(const SDL_Rect& r, int width, int height) {
  return r.x < width && r.y < height && r.x + r.w > 0 && r.y + r.h > 0;
}

bool sameLinear(const Affine& x, const Affine& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
}

Uint8 byte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Keeps the caller's draw colour, blend mode and target as they were.
struct DrawState {
  SDL_Renderer* r;
  Uint8 red = 0, green = 0, blue = 0, alpha = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_Texture* target;
  explicit DrawState(SDL_Renderer* renderer) : r(renderer), target(SDL_GetRenderTarget(r)) {
    SDL_GetRenderDrawColor(r, &red, &green, &blue, &alpha);
    SDL_GetRenderDrawBlendMode(r, &blend);
  }
  ~DrawState() {
    if (SDL_GetRenderTarget(r) != target) SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, red, green, blue, alpha);
    SDL_SetRenderDrawBlendMode(r, blend);
  }
};

}  // namespace

Renderer::Renderer(ArtCache& art) : art_(art), sdl_(art.renderer()) {
  SDL_RendererInfo info{};
  copyPixels_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() {
  dropCanvas();
  dropLayers();
}

Affine Renderer::canvasToPixels(int width, int height) {
  return {width / Stage::kWidth, 0, 0, height / Stage::kHeight, 0, 0};
}

double Renderer::pixelScale(int width, int height) {
  return std::max(width / Stage::kWidth, height / Stage::kHeight);
}

void Renderer::begin() {
  if (SDL_Texture* target = SDL_GetRenderTarget(sdl_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &width_, &height_);
  } else {
    SDL_GetRendererOutputSize(sdl_, &width_, &height_);
  }
  toPixels_ = canvasToPixels(width_, height_);
  pixelScale_ = pixelScale(width_, height_);
  depth_ = 0;
  art_.fitTo(width_, height_);
  art_.beginFrame();
}

void Renderer::draw(const Stage& stage) {
  DrawState keep(sdl_);
  begin();
  if (width_ <= 0 || height_ <= 0) return;
  drawing_ = true;
  resampled_ = false;
  linear_.clear();
  resampledArt_.clear();
  layerNeed_.assign(layers_.size(), SDL_Point{0, 0});
  drawTree(stage.root(), toPixels_, 1);
  fitLayers();
  lastLinear_.swap(linear_);
  lastResampledArt_.swap(resampledArt_);
  drawn_ = digest(stage);
}

void Renderer::drawFrame(const Stage& stage, bool whole) {
  DrawState keep(sdl_);
  const bool window = redrawChangesOnly_ && !SDL_GetRenderTarget(sdl_);
  // An accelerated window loses its pixels at every present: the picture is kept in a texture
  // of its own, painted where it changed and copied whole to the window.
  SDL_Texture* canvas = window && !copyPixels_ ? windowCanvas(whole) : nullptr;
  if (canvas) SDL_SetRenderTarget(sdl_, canvas);
  begin();
  if (whole) pieces_.clear();
  std::vector<PicturePiece> pieces;
  const bool keepsPixels = window && (copyPixels_ || canvas);
  if (keepsPixels) digest(stage, &pieces);
  // Art drawn resampled in the last picture is drawn sharp once it rests.
  const auto part =
      keepsPixels
          ? changedPart(pieces_, pieces, width_, height_,
                        [this](const DisplayObject& o) { return lastResampledArt_.count(&o) > 0; })
          : std::nullopt;
  const bool partial = part.has_value();
  const SDL_Rect dirty = part ? SDL_Rect{part->x, part->y, part->width, part->height} : SDL_Rect{};
  pieces_ = std::move(pieces);
  painted_ = partial ? dirty : SDL_Rect{0, 0, width_, height_};
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  if (partial) {
    clip_ = dirty;
    clipped_ = canvas;
    SDL_RenderSetClipRect(sdl_, &dirty);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(sdl_, &dirty);
  } else {
    SDL_RenderClear(sdl_);
  }
  draw(stage);
  if (partial) SDL_RenderSetClipRect(sdl_, nullptr);
  clip_.reset();
  if (canvas) {
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderCopy(sdl_, canvas, nullptr, nullptr);
  }
}

SDL_Texture* Renderer::windowCanvas(bool& whole) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  if (canvas_ && (canvasWidth_ != w || canvasHeight_ != h)) dropCanvas();
  if (!canvas_ && w > 0 && h > 0) {
    canvas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!canvas_) {
      SDL_Log("renderer: the window's picture is painted whole each frame: %s", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    canvasWidth_ = w;
    canvasHeight_ = h;
    whole = true;  // a new texture holds no picture yet
  }
  return canvas_;
}

void Renderer::dropCanvas() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  canvasWidth_ = canvasHeight_ = 0;
}

void Renderer::returnTo(SDL_Texture* target) {
  SDL_SetRenderTarget(sdl_, target);
  // SDL forgets a texture's clip when another target is set; the window's it keeps.
  if (target && clip_ && target == clipped_) SDL_RenderSetClipRect(sdl_, &*clip_);
}

bool Renderer::newPicture(const Stage& stage) {
  if (!changed(stage)) return false;
  if (!ready(stage, drawn_ == 0 ? kFirstPictureSeconds : kArtSecondsPerFrame)) return false;
  const std::uint64_t letGo = art_.bytesLetGo();
  const auto screen = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_) * 4;
  if (afterLetGo_ && letGo - letGoSeen_ >= screen) {
    letGoSeen_ = letGo;
    afterLetGo_();
  }
  return true;
}

bool Renderer::changed(const Stage& stage) {
  return drawn_ == 0 || resampled_ || digest(stage) != drawn_;
}

std::uint64_t Renderer::digest(const Stage& stage, std::vector<PicturePiece>* pieces) {
  int w = 0, h = 0;
  if (SDL_Texture* target = SDL_GetRenderTarget(sdl_)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  } else {
    SDL_GetRendererOutputSize(sdl_, &w, &h);
  }
  std::uint64_t d = 0xcbf29ce484222325ull;
  mix(d, w);
  mix(d, h);
  const int depth = depth_;
  depth_ = 0;
  digestWidth_ = w;
  digestHeight_ = h;
  digestTree(stage.root(), canvasToPixels(w, h), 1, d, pieces);
  depth_ = depth;
  return d == 0 ? 1 : d;
}

// Walks the tree as drawTree() does and takes in what decides each piece of the picture.
void Renderer::digestTree(const DisplayObject& o, const Affine& parent, double alpha,
                          std::uint64_t& h, std::vector<PicturePiece>* pieces) {
  if (!o.visible() || o.isMask()) return;
  const double a = alpha * std::clamp(o.alpha(), 0.0, 1.0);
  if (a <= 0) return;
  const Affine m = parent * o.localMatrix();
  const DisplayObject* mask = o.mask();
  if (mask && depth_ < kMaxMaskDepth) {
    // In canvas units: the output size is in the digest already.
    const Affine onCanvas = maskMatrix(*mask, Affine{});
    std::uint64_t inside = 0xcbf29ce484222325ull;
    ++depth_;
    digestContent(o, m, a, inside, nullptr);
    mix(inside, '|');
    digestContent(*mask, onCanvas, 1, inside, nullptr);
    --depth_;
    mix(h, '(');
    mix(h, inside);
    mix(h, ')');
    SDL_Rect r;
    if (pieces && pixelRect(o, *mask, r)) pieces->push_back({&o, inside, {r.x, r.y, r.w, r.h}});
  } else {
    digestContent(o, m, a, h, pieces);
  }
}

void Renderer::digestContent(const DisplayObject& o, const Affine& m, double alpha,
                             std::uint64_t& h, std::vector<PicturePiece>* pieces) {
  std::uint64_t look = 0xcbf29ce484222325ull;
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha}) mix(look, v);
  if (o.kind() == Kind::Text) {
    mixText(look, static_cast<const TextObject&>(o));
  } else {
    mix(look, o.art());
  }
  if (const auto box = artBox(o)) {
    const SDL_Rect px = pixelsOf(*box, m);
    // Art wholly outside the window shows nothing, however it moves. Inside a mask the map may
    // be in canvas units: there everything counts.
    if (depth_ > 0 || overlaps(px, digestWidth_, digestHeight_)) mix(h, look);
    if (pieces) pieces->push_back({&o, look, {px.x, px.y, px.w, px.h}});
  }
  mix(h, o.childCount());
  for (size_t i = 0; i < o.childCount(); ++i) digestTree(o.childAt(i), m, alpha, h, pieces);
}

void Renderer::prepare(const Stage& stage) {
  begin();
  if (width_ <= 0 || height_ <= 0) return;
  drawing_ = false;
  drawTree(stage.root(), toPixels_, 1);
  drawing_ = true;
}

bool Renderer::ready(const Stage& stage, double seconds) {
  begin();
  if (width_ <= 0 || height_ <= 0) return true;
  drawing_ = false;
  readyUntil_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds));
  madeNow_ = 0;
  missing_ = false;
  drawTree(stage.root(), toPixels_, 1);
  readyUntil_.reset();
  drawing_ = true;
  return !missing_;
}

void Renderer::drawTree(const DisplayObject& o, const Affine& parent, double alpha) {
  if (!o.visible() || o.isMask()) return;
  const double a = alpha * std::clamp(o.alpha(), 0.0, 1.0);
  if (a <= 0) return;
  const Affine m = parent * o.localMatrix();
  const DisplayObject* mask = o.mask();
  if (mask && depth_ < kMaxMaskDepth) {
    drawMasked(o, *mask, m, a);
  } else {
    drawContent(o, m, a);
  }
}

void Renderer::drawContent(const DisplayObject& o, const Affine& m, double alpha) {
  drawArt(o, m, alpha);
  for (size_t i = 0; i < o.childCount(); ++i) drawTree(o.childAt(i), m, alpha);
}

void Renderer::drawArt(const DisplayObject& o, const Affine& m, double alpha) {
  const double own = largestScale(m) / pixelScale_;
  if (!(own > 1e-6 && std::isfinite(own))) return;
  const Drawing* drawing = o.kind() == Kind::Text ? nullptr : o.art();
  if (o.kind() != Kind::Text && !drawing) return;
  // Art shown larger than the largest bucket is drawn as a quad of it rather than rasterised
  // that large.
  bool copy = copyPixels_ && own <= kLargestBucket;
  if (copy && resampleMoving_) {
    const Affine now{m.a, m.b, m.c, m.d, 0, 0};
    const auto before = lastLinear_.find(&o);
    if (before != lastLinear_.end() && !sameLinear(before->second, now)) {
      copy = false;
      // Art turning outside the window asks for no sharp picture after it.
      const auto box = artBox(o);
      if (drawing_ && (depth_ > 0 || (box && overlaps(pixelsOf(*box, m), width_, height_)))) {
        resampled_ = true;
        resampledArt_.insert(&o);
      }
    }
    if (drawing_) linear_[&o] = now;
  }
  const double scale = pixelScale_ * scaleBucket(own);
  const Affine linear = copy ? Affine{m.a, m.b, m.c, m.d, 0, 0} : Affine{scale, 0, 0, scale};
  const auto* text = drawing ? nullptr : static_cast<const TextObject*>(&o);
  if (readyUntil_ && !(drawing ? art_.has(*drawing, linear) : art_.has(*text, linear))) {
    if (madeNow_ > 0 && std::chrono::steady_clock::now() >= *readyUntil_) {
      missing_ = true;
      return;
    }
    ++madeNow_;
  }
  // The read-along's marker lies under the words it lights.
  const Art* marker = text ? art_.marker(*text, linear) : nullptr;
  const Art* art = drawing ? art_.drawing(*drawing, linear) : art_.text(*text, linear);
  if (!drawing_) return;
  const Uint8 a = byte(alpha);
  if (a == 0) return;
  for (const Art* piece : {marker, art}) {
    if (!piece) continue;
    SDL_SetTextureBlendMode(piece->texture,
                            piece->opaque && a == 255 ? SDL_BLENDMODE_NONE : art_.blend());
    if (copy && !piece->reduced) {
      copyArt(*piece, m, a);
    } else {
      drawQuad(*piece, m, a);
    }
  }
}

// The picture is the art under this very map, but for the rounding of its linear part: a copy
// pixel for pixel at the nearest whole pixel, which SDL's software renderer blits fastest.
void Renderer::copyArt(const Art& art, const Affine& m, Uint8 alpha) {
  const double x = std::round(m.tx) + art.x, y = std::round(m.ty) + art.y;
  if (x >= width_ || y >= height_ || x + art.width <= 0 || y + art.height <= 0) return;
  // Unmodulated blits are the fast ones: modulation only for art seen through.
  const bool premultiplied = art_.alphaMode() == AlphaMode::Premultiplied;
  const Uint8 c = premultiplied ? alpha : 255;
  SDL_SetTextureColorMod(art.texture, c, c, c);
  SDL_SetTextureAlphaMod(art.texture, alpha);
  const SDL_Rect to{static_cast<int>(x), static_cast<int>(y), art.width, art.height};
  SDL_RenderCopy(sdl_, art.texture, nullptr, &to);
}

void Renderer::drawQuad(const Art& art, const Affine& m, Uint8 alpha) {
  const auto toLocal = art.toLocal();
  if (!toLocal) return;
  const Affine toPixels = m * *toLocal;
  // Premultiplied texels are scaled whole by the alpha; straight ones only in their alpha.
  const bool premultiplied = art_.alphaMode() == AlphaMode::Premultiplied;
  const SDL_Color colour =
      premultiplied ? SDL_Color{alpha, alpha, alpha, alpha} : SDL_Color{255, 255, 255, alpha};
  SDL_SetTextureColorMod(art.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(art.texture, 255);
  const double w = art.width, h = art.height;
  const Point corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const Point p = toPixels.apply(corners[i]);
    quad[i] = {{static_cast<float>(p.x), static_cast<float>(p.y)}, colour, uv[i]};
  }
  SDL_RenderGeometry(sdl_, art.texture, quad, 4, kQuadIndices, 6);
}

bool Renderer::pixelRect(const DisplayObject& o, const DisplayObject& mask, SDL_Rect& out) const {
  const auto r = maskedPixels(o, mask, toPixels_, width_, height_);
  if (!r) return false;
  out = {r->x, r->y, r->width, r->height};
  return true;
}

void Renderer::drawMasked(const DisplayObject& o, const DisplayObject& mask, const Affine& m,
                          double alpha) {
  const Affine onOutput = maskMatrix(mask, toPixels_);
  if (!drawing_) {
    // Counted like drawing, so an object inside its own mask ends at the same depth.
    SDL_Rect r;
    const bool kept = pixelRect(o, mask, r) && keepsMaskAlpha(depth_, mask, r);
    ++depth_;
    drawContent(o, m, alpha);
    if (!kept) drawContent(mask, onOutput, 1);
    --depth_;
    return;
  }
  SDL_Rect r;
  if (!pixelRect(o, mask, r)) return;
  // A copy: masks inside this one add layers, which may move the vector.
  const Layer* found = layer(depth_, r.w, r.h);
  if (!found) {
    drawContent(o, m, alpha);
    return;
  }
  const Layer l = *found;
  SDL_Texture* outer = SDL_GetRenderTarget(sdl_);
  const SDL_Point outerOrigin = origin_;
  // The layer holds `r` of the output from its top-left corner; `m` maps into the outer target.
  const Affine toLayer = Affine::translation(outerOrigin.x - r.x, outerOrigin.y - r.y);
  const SDL_Rect inLayer{0, 0, r.w, r.h};
  const SDL_Rect inOuter{r.x - outerOrigin.x, r.y - outerOrigin.y, r.w, r.h};
  origin_ = {r.x, r.y};
  const int depth = depth_++;
  const Affine maskToLayer = Affine::translation(-r.x, -r.y) * onOutput;
  SDL_SetRenderTarget(sdl_, l.content);
  if (art_.alphaMode() == AlphaMode::Premultiplied) {
    clearRect(inLayer);
    drawContent(o, toLayer * m, alpha);
    SDL_SetRenderTarget(sdl_, l.mask);
    clearRect(inLayer);
    drawContent(mask, maskToLayer, 1);
    SDL_SetRenderTarget(sdl_, l.content);
    SDL_RenderCopy(sdl_, l.mask, &inLayer, &inLayer);
  } else if (keepsMaskAlpha(depth, mask, r)) {
    // The mask looks as it did: its alpha is kept from the last picture, and its art neither
    // drawn nor needed.
    keepLinears(mask);
    clearRect(inLayer);
    drawContent(o, toLayer * m, alpha);
    multiplyOnCpu(depth, inLayer);
  } else {
    // One layer: the mask is drawn first and only its alpha kept, then the content.
    clearRect(inLayer);
    const bool resampledBefore = resampled_;
    resampled_ = false;
    drawContent(mask, maskToLayer, 1);
    keepMaskAlpha(depth, inLayer);
    // A mask drawn resampled is drawn sharp once it rests, with the same look.
    keptLook_[static_cast<size_t>(depth)] = resampled_ ? 0 : maskLook(mask, r);
    resampled_ = resampled_ || resampledBefore;
    clearRect(inLayer);
    drawContent(o, toLayer * m, alpha);
    multiplyOnCpu(depth, inLayer);
  }
  returnTo(outer);
  SDL_RenderCopy(sdl_, l.content, &inLayer, &inOuter);
  --depth_;
  origin_ = outerOrigin;
}

std::uint64_t Renderer::maskLook(const DisplayObject& mask, const SDL_Rect& r) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (int v : {r.x, r.y, r.w, r.h}) mix(h, v);
  // In output pixels, as the mask is drawn; inside a mask everything counts.
  const int depth = depth_;
  depth_ = std::max(depth_, 1);
  digestContent(mask, maskMatrix(mask, toPixels_), 1, h, nullptr);
  depth_ = depth;
  return h == 0 ? 1 : h;
}

bool Renderer::keepsMaskAlpha(int depth, const DisplayObject& mask, const SDL_Rect& r) {
  if (art_.alphaMode() == AlphaMode::Premultiplied) return false;
  const auto d = static_cast<size_t>(depth);
  return d < keptLook_.size() && keptLook_[d] != 0 && keptLook_[d] == maskLook(mask, r);
}

void Renderer::keepLinears(const DisplayObject& o) {
  if (const auto it = lastLinear_.find(&o); it != lastLinear_.end()) linear_[&o] = it->second;
  for (size_t i = 0; i < o.childCount(); ++i) keepLinears(o.childAt(i));
}

// Only the alpha of the mask drawn in the current target is kept, a quarter of its pixels, read a
// band of rows at a time; one for each depth, as masks inside the content use their own.
void Renderer::keepMaskAlpha(int depth, const SDL_Rect& r) {
  if (static_cast<int>(keep_.size()) <= depth) {
    keep_.resize(static_cast<size_t>(depth) + 1);
    keptLook_.resize(keep_.size(), 0);
  }
  std::vector<std::uint8_t>& keep = keep_[static_cast<size_t>(depth)];
  keep.resize(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
  band_.resize(static_cast<size_t>(r.w) * kBandRows);
  for (int y = 0; y < r.h; y += kBandRows) {
    const SDL_Rect band{r.x, r.y + y, r.w, std::min(kBandRows, r.h - y)};
    SDL_RenderReadPixels(sdl_, &band, SDL_PIXELFORMAT_ARGB8888, band_.data(), r.w * 4);
    const size_t n = static_cast<size_t>(band.w) * static_cast<size_t>(band.h);
    std::uint8_t* row = keep.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w);
    for (size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(band_[i] >> 24);
  }
}

// Blending straight colour into a cleared target leaves premultiplied colour there, as the GPU
// path does; the product with the mask's alpha kept at `depth` is turned back into straight
// colour for SDL_BLENDMODE_BLEND, in the current target itself, a band of rows at a time.
void Renderer::multiplyOnCpu(int depth, const SDL_Rect& r) {
  const std::vector<std::uint8_t>& keep = keep_[static_cast<size_t>(depth)];
  SDL_Texture* target = SDL_GetRenderTarget(sdl_);
  band_.resize(static_cast<size_t>(r.w) * kBandRows);
  for (int y = 0; y < r.h; y += kBandRows) {
    const SDL_Rect band{r.x, r.y + y, r.w, std::min(kBandRows, r.h - y)};
    // Reading flushes what was drawn into the layer, so the band written back is never drawn
    // over afterwards.
    SDL_RenderReadPixels(sdl_, &band, SDL_PIXELFORMAT_ARGB8888, band_.data(), r.w * 4);
    const size_t n = static_cast<size_t>(band.w) * static_cast<size_t>(band.h);
    unpremultiply(band_.data(), static_cast<int>(n));
    const std::uint8_t* row = keep.data() + static_cast<size_t>(y) * static_cast<size_t>(r.w);
    for (size_t i = 0; i < n; ++i) {
      const std::uint32_t a = ((band_[i] >> 24) * row[i] + 127) / 255;
      band_[i] = a ? (a << 24) | (band_[i] & 0xffffff) : 0;
    }
    SDL_UpdateTexture(target, &band, band_.data(), r.w * 4);
  }
}

void Renderer::clearRect(const SDL_Rect& r) {
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
  SDL_RenderFillRect(sdl_, &r);
}

const Renderer::Layer* Renderer::layer(int depth, int width, int height) {
  if (static_cast<int>(layers_.size()) <= depth) {
    layers_.resize(static_cast<size_t>(depth) + 1);
    layerNeed_.resize(layers_.size(), SDL_Point{0, 0});
  }
  SDL_Point& need = layerNeed_[static_cast<size_t>(depth)];
  need = {std::max(need.x, width), std::max(need.y, height)};
  Layer& l = layers_[static_cast<size_t>(depth)];
  const bool premultiplied = art_.alphaMode() == AlphaMode::Premultiplied;
  if (l.width < width || l.height < height) {
    // Grown on both axes to the largest asked for yet, so masks of other shapes fit too.
    const int w = std::max(l.width, width), h = std::max(l.height, height);
    dropLayer(l);
    // Room first: the art let go for the layer is then never held together with it.
    const long pixels = static_cast<long>(w) * h;
    art_.holdBeside(premultiplied ? besideBytes(layerPixels() + 2 * pixels)
                                  : besideBytes(layerPixels() + pixels) + pixels);
    auto make = [&](int access, SDL_BlendMode blend) {
      SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
      if (t) {
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      }
      return t;
    };
    l.width = w;
    l.height = h;
    l.content = make(SDL_TEXTUREACCESS_TARGET, art_.blend());
    if (premultiplied) l.mask = make(SDL_TEXTUREACCESS_TARGET, art_.maskBlend());
    if (!l.content || (premultiplied && !l.mask)) {
      SDL_Log("renderer: no offscreen layer for a mask: %s", SDL_GetError());
    }
  }
  return l.content && (l.mask || !premultiplied) ? &l : nullptr;
}

void Renderer::fitLayers() {
  // A quarter of a layer used is let go: the next picture that needs it makes it to size.
  constexpr long kMostUnused = 4;
  for (size_t i = 0; i < layers_.size(); ++i) {
    Layer& l = layers_[i];
    const SDL_Point need = i < layerNeed_.size() ? layerNeed_[i] : SDL_Point{0, 0};
    if (static_cast<long>(l.width) * l.height > kMostUnused * need.x * need.y) dropLayer(l);
  }
  // The CPU's copies of a layer go with the last layer.
  if (layerPixels() == 0) {
    std::vector<std::vector<std::uint8_t>>().swap(keep_);
    keptLook_.clear();
    std::vector<std::uint32_t>().swap(band_);
  }
  art_.holdBeside(besideBytes(layerPixels()));
}

std::size_t Renderer::besideBytes(long layerPixels) const {
  std::size_t n = static_cast<std::size_t>(layerPixels) * 4 + band_.capacity() * 4;
  for (const auto& keep : keep_) n += keep.capacity();
  return n;
}

long Renderer::layerPixels() const {
  long n = 0;
  for (const Layer& l : layers_) {
    const int textures = (l.content != nullptr) + (l.mask != nullptr);
    n += static_cast<long>(l.width) * l.height * textures;
  }
  return n;
}

void Renderer::reset() {
  drawn_ = 0;
  keptLook_.clear();
  pieces_.clear();
  dropCanvas();
  dropLayers();
  art_.clear();
}

void Renderer::dropLayer(Layer& l) {
  for (SDL_Texture* t : {l.content, l.mask}) {
    if (t) SDL_DestroyTexture(t);
  }
  l = Layer{};
}

void Renderer::dropLayers() {
  for (Layer& l : layers_) dropLayer(l);
  layers_.clear();
}

}  // namespace md
