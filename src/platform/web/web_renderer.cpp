#include "platform/web/web_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/scene/clip.h"
#include "platform/scene/display_object.h"
#include "platform/scene/drawing.h"
#include "platform/scene/mask_layer.h"
#include "platform/scene/text_object.h"
#include "platform/web/web_page.h"

namespace md {
namespace {

// The command codes the page's canvas library reads; each is followed by its numbers.
enum Command : int {
  kArt = 1,   // drawing, a b c d e f (local units to pixels), alpha, resting (1 or 0)
  kText = 2,  // text address, length, width, height, size, colour, align, lit word, a..f, alpha
  kMaskBegin = 3,  // x y width height of the layer in pixels
  kMaskArt = 4,    // what follows is the mask's art
  kMaskEnd = 5,
};

// Where a box mapped onto the canvas shows, in whole pixels, with slack for antialiased edges and
// the smoothing of a scaled copy.
PixelRect pixelsOf(const Rect& r) {
  const int x = static_cast<int>(std::floor(r.x)) - 2, y = static_cast<int>(std::floor(r.y)) - 2;
  return {x, y, static_cast<int>(std::ceil(r.right())) + 2 - x,
          static_cast<int>(std::ceil(r.bottom())) + 2 - y};
}

std::uint64_t fnv(std::uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Calls `art(i)` at every drawing's command and `text(address, size)` for every text, from
// `begin` to `end`.
template <class Art, class Text>
void eachCommand(const std::vector<double>& c, size_t begin, size_t end, Art art, Text text) {
  for (size_t i = begin; i < end;) {
    switch (static_cast<int>(c[i])) {
      case kArt:
        art(i);
        i += 10;
        break;
      case kText:
        text(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c[i + 1])),
             static_cast<size_t>(c[i + 2]));
        i += 16;
        break;
      case kMaskBegin:
        i += 5;
        break;
      default:
        i += 1;
        break;
    }
  }
}

}  // namespace

void WebRenderer::piece(const DisplayObject& o, size_t begin, const PixelRect& rect) {
  std::uint64_t look =
      fnv(kFnvStart, commands_.data() + begin, (commands_.size() - begin) * sizeof(double));
  eachCommand(
      commands_, begin, commands_.size(), [](size_t) {},
      [&look](const void* text, size_t size) { look = fnv(look, text, size); });
  pieces_.push_back({&o, look, rect});
  starts_.push_back(begin);
}

void WebRenderer::build(const Stage& stage) {
  width_ = web::canvasWidth();
  height_ = web::canvasHeight();
  toPixels_ = {width_ / Stage::kWidth, 0, 0, height_ / Stage::kHeight, 0, 0};
  depth_ = 0;
  commands_.clear();
  drawings_.clear();
  pieces_.clear();
  starts_.clear();
  linear_.clear();
  walk(stage.root(), toPixels_, 1);
}

void WebRenderer::prepareAhead(const DisplayObject& screen, bool everything) {
  // The screen walked as a picture of its own, in lists apart from the picture shown.
  std::vector<double> commands, ahead;
  std::vector<std::uint32_t> drawings;
  std::vector<PicturePiece> pieces;
  std::vector<size_t> starts;
  std::unordered_map<const DisplayObject*, std::array<double, 4>> linear;
  commands_.swap(commands);
  drawings_.swap(drawings);
  pieces_.swap(pieces);
  starts_.swap(starts);
  linear_.swap(linear);
  depth_ = 0;
  walk(screen, toPixels_, 1);
  eachCommand(
      commands_, 0, commands_.size(),
      [&](size_t i) {
        ahead.insert(ahead.end(), commands_.begin() + long(i) + 1, commands_.begin() + long(i) + 6);
      },
      [](const void*, size_t) {});
  commands_.swap(commands);
  drawings_.swap(drawings);
  pieces_.swap(pieces);
  starts_.swap(starts);
  linear_.swap(linear);
  // The rest of its art (hidden yet, or another frame of a clip).
  std::vector<double> rest;
  std::function<void(const DisplayObject&, const Affine&)> all = [&](const DisplayObject& o,
                                                                     const Affine& parent) {
    const Affine m = parent * o.localMatrix();
    if (o.kind() == Kind::Clip) {
      const auto& clip = static_cast<const Clip&>(o);
      for (int f = 1; f <= clip.totalFrames(); ++f) {
        if (const Drawing* d = clip.frameArt(f)) {
          rest.insert(rest.end(), {double(web::drawingId(*d)), m.a, m.b, m.c, m.d});
        }
      }
    }
    for (size_t i = 0; i < o.childCount(); ++i) all(o.childAt(i), m);
  };
  all(screen, toPixels_);
  if (everything) {
    ahead.insert(ahead.end(), rest.begin(), rest.end());
    rest.clear();
  }
  web::prepareArt(ahead, rest);
}

void WebRenderer::forgetAhead() { web::prepareArt({}, {}); }

void WebRenderer::matrix(const Affine& m) {
  commands_.insert(commands_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty});
}

void WebRenderer::walk(const DisplayObject& o, const Affine& parent, double alpha) {
  if (!o.visible() || o.isMask()) return;
  const double a = alpha * std::clamp(o.alpha(), 0.0, 1.0);
  if (a <= 0) return;
  const Affine m = parent * o.localMatrix();
  const DisplayObject* mask = o.mask();
  if (mask && depth_ < kMaxMaskDepth) {
    masked(o, *mask, m, a);
  } else {
    content(o, m, a);
  }
}

void WebRenderer::content(const DisplayObject& o, const Affine& m, double alpha) {
  art(o, m, alpha);
  for (size_t i = 0; i < o.childCount(); ++i) walk(o.childAt(i), m, alpha);
}

void WebRenderer::art(const DisplayObject& o, const Affine& m, double alpha) {
  if (!(std::abs(m.determinant()) > 1e-12) || !std::isfinite(m.determinant())) return;
  const auto* text = o.kind() == Kind::Text ? static_cast<const TextObject*>(&o) : nullptr;
  const Drawing* drawing = text ? nullptr : o.art();
  if (!text && !drawing) return;
  // Art wholly outside the canvas is no part of the picture (inside a mask's layer it still
  // counts: the layer's own pixels lie elsewhere).
  const Rect r = m.mapRect(text ? Rect{0, 0, text->width(), text->height()} : drawing->box());
  if (depth_ == 0 && (r.x > width_ + 2 || r.y > height_ + 2 || r.right() < -2 || r.bottom() < -2)) {
    return;
  }
  const size_t begin = commands_.size();
  if (text) {
    commands_.insert(
        commands_.end(),
        {double(kText), double(reinterpret_cast<std::uintptr_t>(text->text().data())),
         double(text->text().size()), text->width(), text->height(), text->fontSize(),
         double(text->colour()), double(static_cast<int>(text->align())), double(text->litWord())});
  } else {
    const auto id = web::drawingId(*drawing);
    drawings_.push_back(id);
    commands_.insert(commands_.end(), {double(kArt), double(id)});
  }
  matrix(m);
  commands_.push_back(alpha);
  if (drawing) {
    // Art drawn under the same linear map as in the last picture painted (or first drawn now)
    // rests: the page draws it sharp, pixel for pixel. Art turning or growing is drawn from a
    // picture already made, as drawing it anew each frame would cost more than the frame.
    const std::array<double, 4> linear{m.a, m.b, m.c, m.d};
    const auto last = lastLinear_.find(&o);
    commands_.push_back(last == lastLinear_.end() || last->second == linear ? 1 : 0);
    linear_[&o] = linear;
  }
  if (depth_ == 0) piece(o, begin, pixelsOf(r));
}

void WebRenderer::masked(const DisplayObject& o, const DisplayObject& mask, const Affine& m,
                         double alpha) {
  const auto r = maskedPixels(o, mask, toPixels_, width_, height_);
  if (!r) return;
  const size_t begin = commands_.size();
  commands_.insert(commands_.end(), {double(kMaskBegin), double(r->x), double(r->y),
                                     double(r->width), double(r->height)});
  ++depth_;
  content(o, m, alpha);
  commands_.push_back(kMaskArt);
  content(mask, maskMatrix(mask, toPixels_), 1);
  --depth_;
  commands_.push_back(kMaskEnd);
  if (depth_ == 0) piece(o, begin, *r);
}

std::uint64_t WebRenderer::digest() const {
  std::uint64_t h = fnv(kFnvStart, commands_.data(), commands_.size() * sizeof(double));
  eachCommand(
      commands_, 0, commands_.size(), [](size_t) {},
      [&h](const void* text, size_t size) { h = fnv(h, text, size); });
  h = fnv(h, &width_, sizeof width_);
  h = fnv(h, &height_, sizeof height_);
  return h | 1;  // never 0, the digest of no picture yet
}

bool WebRenderer::newPicture(const Stage& stage) {
  build(stage);
  if (digest() == drawn_ && web::decodedArt() == artSeen_) return false;
  bool all = true;
  for (const auto id : drawings_) all = web::requestArt(id) && all;
  return all;
}

void WebRenderer::drawFrame() {
  artSeen_ = web::decodedArt();
  drawn_ = digest();
  // A resized canvas has lost its pixels.
  const bool kept = width_ == paintedWidth_ && height_ == paintedHeight_;
  const auto part = kept ? changedPart(painted_, pieces_, width_, height_) : std::nullopt;
  if (!part) {
    paintedPart_ = {0, 0, width_, height_};
    web::paint(commands_, paintedPart_, true);
  } else {
    paintedPart_ = *part;
    part_.clear();
    for (size_t i = 0; i < pieces_.size(); ++i) {
      if (!pieces_[i].rect.meets(*part)) continue;
      const size_t end = i + 1 < starts_.size() ? starts_[i + 1] : commands_.size();
      part_.insert(part_.end(), commands_.begin() + long(starts_[i]),
                   commands_.begin() + long(end));
    }
    if (part->area() > 0) web::paint(part_, *part, false);
  }
  painted_.swap(pieces_);
  lastLinear_.swap(linear_);
  paintedWidth_ = width_;
  paintedHeight_ = height_;
}

}  // namespace md
