#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/display/art_budget.h"
#include "platform/scene/geometry.h"

typedef struct _cairo cairo_t;

namespace md {

class Drawing;
class TextObject;

// How textures hold their colour. Premultiplied textures blend with a custom blend mode and let
// masks run on the GPU; straight ones use SDL_BLENDMODE_BLEND, which every renderer has.
enum class AlphaMode { Premultiplied, Straight };

// One rasterised picture uploaded to the renderer, drawn under `linear` (local units to pixels)
// and shifted so that it starts at pixel (0, 0): the owner's local point p lies at
// linear(p) - (x, y) in the texture.
struct Art {
  SDL_Texture* texture = nullptr;
  int width = 0;   // pixels
  int height = 0;  // pixels
  int x = 0;       // where the texture's top-left corner lies from the image of the local origin
  int y = 0;
  Affine linear;
  bool opaque = false;   // every pixel's alpha is 255: drawn at full alpha, it needs no blending
  bool reduced = false;  // made smaller than asked, to fit the largest texture

  // Texture pixels to the owner's local units; nothing for a flattened picture.
  std::optional<Affine> toLocal() const;
};

// Rasterises drawings (librsvg) and texts (pango, in Andika) into textures of one renderer, and
// keeps them across screen visits, keyed by what they show and the map they were drawn under.
// Drawings are keyed by address: a DrawingLibrary keeps every drawing for the whole run, so
// an address names one drawing for as long as the cache lives. Code that frees drawings while
// the cache goes on must call forget() first, or a new drawing at the same address would show
// the old picture.
class ArtCache {
 public:
  // Uses premultiplied colour where the renderer takes the blend modes it needs, unless asked
  // for straight colour.
  explicit ArtCache(SDL_Renderer* renderer, AlphaMode preferred = AlphaMode::Premultiplied);
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  AlphaMode alphaMode() const { return mode_; }
  // The blend mode of every texture it makes: `over` for its alpha mode.
  SDL_BlendMode blend() const { return blend_; }
  // Keeps the destination where the source is opaque (premultiplied mode only).
  SDL_BlendMode maskBlend() const { return maskBlend_; }

  // The picture under the linear part of `linear` (its translation is ignored), made now if not
  // cached; nothing when it has no pixels or the renderer refused the texture. The map is first
  // rounded so that no point of the art moves by more than a quarter pixel, and one picture
  // serves every map that rounds alike. Pictures larger than the renderer's largest texture are
  // made smaller, still covering the whole art, and marked reduced.
  const Art* drawing(const Drawing& drawing, const Affine& linear);
  const Art* text(const TextObject& text, const Affine& linear);
  // The soft marker behind the word a text has lit, in the text's own units; nothing when no
  // word is lit.
  const Art* marker(const TextObject& text, const Affine& linear);
  // Upright at `scale` pixels per local unit.
  const Art* drawing(const Drawing& d, double scale) {
    return drawing(d, Affine{scale, 0, 0, scale});
  }
  const Art* text(const TextObject& t, double scale) { return text(t, Affine{scale, 0, 0, scale}); }

  // Whether the picture that drawing() or text() would give is made already; counts as a use.
  bool has(const Drawing& drawing, const Affine& linear);
  bool has(const TextObject& text, const Affine& linear);

  // Pictures rasterised since the cache was made.
  std::uint64_t rasterisations() const { return rasterisations_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }
  // The most bytes of texture held at once. Room for a picture is made before it is rasterised,
  // so this stays within the budget unless a frame's own art is more.
  std::size_t mostBytes() const { return mostBytes_; }
  // Bytes of the pictures the current frame has used so far.
  std::size_t bytesThisFrame() const;
  // Bytes of pictures let go since the cache was made.
  std::uint64_t bytesLetGo() const { return letGo_; }

  // Marks the start of a frame: what a frame uses is never evicted during it.
  void beginFrame();
  // Past this many bytes of texture, pictures are dropped, in the order art_budget.h gives.
  // Unless set, the budget is what a few screens of art take at the output's size (see fitTo).
  void setBudget(std::size_t bytes) {
    budget_ = bytes;
    budgetSet_ = true;
  }
  // Bytes the renderer holds beside the cache for the same pictures (the layers masks are drawn
  // in, and their copies on the CPU): they count against the budget, down to what a single
  // screen's art takes, so a screen of masks does not hold more than one without.
  void holdBeside(std::size_t bytes);
  std::size_t budget() const;
  // Sizes the budget for an output of this many pixels (artBudgetFor), unless one was set.
  void fitTo(int width, int height);
  static constexpr int kScreensOfArt = md::kScreensOfArt;
  void forget(const Drawing& drawing);
  // Drops everything, e.g. after the renderer lost its textures.
  void clear();

 private:
  struct Key {
    int kind;  // 0 a drawing, 1 a text, 2 a text's marker
    std::uintptr_t drawing;
    std::string text;
    double width, height, fontSize;
    std::uint32_t colour;
    int align;
    double a, b, c, d;  // the rounded linear map
    int word = 0;       // for a marker: the word it marks
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Art art;
    std::size_t bytes = 0;
    ArtUse use{};
  };
  // Draws the art in local units onto a context set up for the picture; false on failure.
  using Paint = std::function<bool(cairo_t*)>;

  static Key keyOf(const Drawing& d, const Affine& linear);
  static Key keyOf(const TextObject& t, const Affine& linear);
  static Key markerKeyOf(const TextObject& t, const Affine& linear);
  // Whether the key is cached; `art` is its picture, null for one without pixels.
  bool lookup(const Key& key, const Art*& art);
  // Rasterises `box` of local units under the key's map with `paint`, and stores the picture.
  const Art* make(const Key& key, const Rect& box, const Paint& paint);
  // `making`: the seconds it took to make.
  const Art* store(const Key& key, Art art, double making = 0);
  // Drops the pictures used longest ago, none of this frame's, until `incoming` more bytes fit.
  void evict(std::size_t incoming = 0);
  void destroy(Entry& e);

  SDL_Renderer* renderer_;
  AlphaMode mode_;
  SDL_BlendMode blend_;
  SDL_BlendMode maskBlend_;
  int maxTexture_;
  bool paintInTexture_ = false;  // cairo paints into the texture's own pixels
  std::map<Key, Entry> entries_;
  std::size_t bytes_ = 0;
  std::size_t mostBytes_ = 0;
  std::uint64_t letGo_ = 0;
  std::size_t budget_ = artBudgetFor(1152, 768);
  std::size_t screen_ = std::size_t{1152} * 768 * 4;  // bytes of one screen of the output
  bool budgetSet_ = false;
  std::size_t beside_ = 0;
  std::uint64_t frame_ = 0;
  double now_ = 0;  // when the frame began, in seconds
  std::uint64_t rasterisations_ = 0;
};

}  // namespace md
