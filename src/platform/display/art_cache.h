#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/scene/geometry.h"

namespace md {

class Drawing;
class TextObject;

// How textures hold their colour. Premultiplied textures blend with a custom blend mode and let
// masks run on the GPU; straight ones use SDL_BLENDMODE_BLEND, which every renderer has.
enum class AlphaMode { Premultiplied, Straight };

// One rasterised picture uploaded to the renderer: the texture covers `box` in its owner's local
// units (the drawing's viewBox, or the text's box).
struct Art {
  SDL_Texture* texture = nullptr;
  Rect box;
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// Rasterises drawings (librsvg) and texts (pango, in Andika) into textures of one renderer, and
// keeps them across screen visits, keyed by what they show and the pixel scale they were made
// at. Drawings are keyed by address: a DrawingLibrary keeps every drawing for the whole run, so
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

  // The picture at `scale` pixels per local unit, made now if not cached; nothing when it has no
  // pixels or the renderer refused the texture. Pictures larger than the renderer's largest
  // texture are made at a lower scale, still covering the same box.
  const Art* drawing(const Drawing& drawing, double scale);
  const Art* text(const TextObject& text, double scale);

  // Pictures rasterised since the cache was made.
  std::uint64_t rasterisations() const { return rasterisations_; }
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

  // Marks the start of a frame: what a frame uses is never evicted during it.
  void beginFrame() { ++frame_; }
  // Past this many bytes of texture (512 MiB unless set), the pictures used longest ago are
  // dropped.
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  void forget(const Drawing& drawing);
  // Drops everything, e.g. after the renderer lost its textures.
  void clear();

 private:
  // (kind, drawing address, text attributes, scale in 1/1024ths)
  using Key = std::tuple<int, const void*, std::string, std::int64_t, std::int64_t, std::int64_t,
                         std::uint32_t, int, std::int64_t>;
  struct Entry {
    Art art;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };

  // Whether the key is cached; `art` is its picture, null for one without pixels.
  bool lookup(const Key& key, const Art*& art);
  const Art* store(const Key& key, Art art);
  void evict();
  double clampScale(double scale, const Rect& box) const;

  SDL_Renderer* renderer_;
  AlphaMode mode_;
  SDL_BlendMode blend_;
  SDL_BlendMode maskBlend_;
  int maxTexture_;
  std::map<Key, Entry> entries_;
  std::size_t bytes_ = 0;
  std::size_t budget_ = std::size_t{512} << 20;
  std::uint64_t frame_ = 0;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace md
