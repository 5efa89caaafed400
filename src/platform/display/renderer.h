#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/art_cache.h"
#include "platform/scene/geometry.h"
#include "platform/scene/picture_pieces.h"
#include "platform/scene/stage.h"

namespace md {

// Draws a stage onto the current target of the art cache's renderer (its window, or a target
// texture). The canvas is stretched to fill the output on both axes, anchored top-left. On an
// accelerated renderer every drawing is a textured quad under its object's full transform. SDL's
// software renderer samples quads at the nearest texel and blits only upright copies fast, so
// there each drawing is rasterised under the linear part of its on-screen transform (mirrored,
// turned, stretched) and copied pixel for pixel to the nearest whole pixel. Alpha multiplies
// down the tree; an object with a mask is drawn offscreen, into layers only as large as the
// part of the output it covers, and kept only where the mask's art is opaque. Where the renderer
// lacks the blend modes for that (the software renderer), the mask is applied on the CPU, so every
// renderer shows the same picture.
class Renderer {
 public:
  // Nesting deeper than this draws the innermost masked objects unmasked.
  static constexpr int kMaxMaskDepth = 4;

  explicit Renderer(ArtCache& art);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws over what the target holds: neither clears nor presents. Assumes no logical size,
  // viewport or render scale of SDL's own is set.
  void draw(const Stage& stage);
  // Rasterises the art that draw() would show at the current output size, drawing nothing: a
  // screen's first frame then costs no more than any other.
  void prepare(const Stage& stage);
  // Rasterises what draw() would show and is not made yet, for about `seconds` (and at least
  // one picture); true once all of it is made, so that the next draw() rasterises nothing.
  bool ready(const Stage& stage, double seconds);
  // Whether draw() would now show anything other than the picture it last drew: false when no
  // object, drawing, text, alpha or the output size changed since, and nothing was drawn
  // resampled. Rasterises nothing.
  bool changed(const Stage& stage);

  // Paints a window's whole picture over black, as draw() does over what the target holds. When
  // asked to (setRedrawChangesOnly) for a window, and when the same art is drawn in the same
  // order as in the last picture, only the part of the picture where some art moved or changed
  // is painted again: on the software renderer in the window's own pixels, which stay from frame
  // to frame; on an accelerated one, whose window loses its pixels at every present, in a
  // texture that keeps the picture and is copied whole to the window. `whole` paints it all, for
  // a window that lost its pixels.
  void drawFrame(const Stage& stage, bool whole = false);
  void setRedrawChangesOnly(bool on) { redrawChangesOnly_ = on; }
  // The part of the picture the last drawFrame() painted, and its pixels.
  SDL_Rect paintedPart() const { return painted_; }
  long paintedPixels() const { return static_cast<long>(painted_.w) * painted_.h; }

  // For a window's frame: whether there is a new picture to draw, one that changed and whose art
  // is all made. Makes up to kArtSecondsPerFrame of missing art now, so a screen with much new
  // art comes a few frames later rather than one long frame later; the old picture stays up
  // meanwhile and the frames go on. Before the first picture there is none to keep up, and
  // slicing would only keep the window black longer: its art is made at once, up to
  // kFirstPictureSeconds.
  //
  // Once a new picture's art is all made, if the cache has let go of a screen of pixels or more
  // since, calls the function set by afterArtLetGo: the moment to hand memory back.
  bool newPicture(const Stage& stage);
  static constexpr double kArtSecondsPerFrame = 0.008;
  static constexpr double kFirstPictureSeconds = 1;
  void afterArtLetGo(std::function<void()> then) { afterLetGo_ = std::move(then); }

  // For a renderer that draws every frame of a window: on the software renderer, art whose turn
  // or scale differs from the frame before is drawn resampled from a picture it already has
  // (rasterising each step of a turn would cost more than a frame), and rasterised sharp again
  // on the first frame it rests. Off unless asked for: a single picture is always sharp.
  void setResampleMoving(bool on) { resampleMoving_ = on; }

  // After SDL_RENDER_DEVICE_RESET, when the renderer has lost every texture: drops the
  // offscreen layers and the cache's pictures, to be made again.
  void reset();

  // Pixels held by the offscreen layers that masks are drawn in.
  long layerPixels() const;

  // Canvas units to output pixels.
  static Affine canvasToPixels(int width, int height);
  // Pixels per canvas unit that art is rasterised at for an output size: the larger stretch.
  static double pixelScale(int width, int height);

 private:
  // The textures of one depth of masks, each `width` x `height`, holding from its top-left
  // corner the part of the output a masked object covers. Where the mask is applied on the CPU
  // the mask is drawn in the content's texture first, and there is no texture of its own.
  struct Layer {
    SDL_Texture* content = nullptr;
    SDL_Texture* mask = nullptr;
    int width = 0, height = 0;
  };

  void begin();
  void drawTree(const DisplayObject& o, const Affine& parent, double alpha);
  void drawContent(const DisplayObject& o, const Affine& m, double alpha);
  void drawMasked(const DisplayObject& o, const DisplayObject& mask, const Affine& m, double alpha);
  void drawArt(const DisplayObject& o, const Affine& m, double alpha);
  void copyArt(const Art& art, const Affine& m, Uint8 alpha);
  void drawQuad(const Art& art, const Affine& m, Uint8 alpha);
  bool pixelRect(const DisplayObject& o, const DisplayObject& mask, SDL_Rect& out) const;
  // The layer at `depth`, at least `width` x `height`; null when the renderer refused it.
  const Layer* layer(int depth, int width, int height);
  // The texture that keeps an accelerated window's picture, at the output's size; null when the
  // renderer refused it. Sets `whole` when it is new.
  SDL_Texture* windowCanvas(bool& whole);
  void dropCanvas();
  // Sets the target back after a layer, with the clip of the frame's picture where it had one.
  void returnTo(SDL_Texture* target);
  void dropLayer(Layer& l);
  void dropLayers();
  // After a picture: lets go of the layers it did not need, or needed far smaller.
  void fitLayers();
  void clearRect(const SDL_Rect& r);
  void keepMaskAlpha(int depth, const SDL_Rect& r);
  // A digest of how a mask drawn for the layer over `r` of the output looks.
  std::uint64_t maskLook(const DisplayObject& mask, const SDL_Rect& r);
  // Whether the mask's alpha kept at `depth` is the alpha it would draw now.
  bool keepsMaskAlpha(int depth, const DisplayObject& mask, const SDL_Rect& r);
  // Carries the maps of an object and its descendants over from the last picture, for art
  // not drawn this time though shown: it turns resampled from there, as if it had been drawn.
  void keepLinears(const DisplayObject& o);
  void multiplyOnCpu(int depth, const SDL_Rect& r);
  // Bytes held beside the cache for its pictures: layers of this many pixels, and the CPU's
  // copies of the last masked one.
  std::size_t besideBytes(long layerPixels) const;
  // A digest of everything draw() shows: each object drawn, its map, alpha and art, its masks;
  // with `pieces`, each piece of the picture too (at the size begin() took).
  std::uint64_t digest(const Stage& stage, std::vector<PicturePiece>* pieces = nullptr);
  void digestTree(const DisplayObject& o, const Affine& parent, double alpha, std::uint64_t& h,
                  std::vector<PicturePiece>* pieces);
  void digestContent(const DisplayObject& o, const Affine& m, double alpha, std::uint64_t& h,
                     std::vector<PicturePiece>* pieces);
  ArtCache& art_;
  SDL_Renderer* sdl_;
  bool copyPixels_ = false;  // the software renderer: art copied, not drawn as quads
  bool drawing_ = true;      // false while preparing
  int width_ = 0, height_ = 0;
  Affine toPixels_;
  double pixelScale_ = 1;
  int depth_ = 0;
  int digestWidth_ = 0, digestHeight_ = 0;  // of the picture digest() takes in
  std::vector<Layer> layers_;
  std::vector<SDL_Point> layerNeed_;  // the most of each depth's layer the picture used, per axis
  SDL_Point origin_{0, 0};  // where the current target's top-left corner lies on the output
  // For masks applied on the CPU: the mask's alpha at each depth, and a band of rows.
  static constexpr int kBandRows = 32;
  std::vector<std::vector<std::uint8_t>> keep_;
  std::vector<std::uint64_t> keptLook_;  // of each depth's kept alpha; 0 for none
  std::vector<std::uint32_t> band_;
  std::uint64_t drawn_ = 0;  // the digest of the last picture drawn; 0 before the first
  bool resampleMoving_ = false;
  bool redrawChangesOnly_ = false;
  std::function<void()> afterLetGo_;
  std::uint64_t letGoSeen_ = 0;       // the cache's bytes let go when afterLetGo_ was last called
  std::vector<PicturePiece> pieces_;  // of the last picture drawFrame() painted
  SDL_Rect painted_{};
  SDL_Texture* canvas_ = nullptr;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  // While drawFrame() paints only what changed: the part, and the target it is painted in.
  std::optional<SDL_Rect> clip_;
  SDL_Texture* clipped_ = nullptr;
  std::unordered_set<const DisplayObject*> resampledArt_, lastResampledArt_;
  // While ready() runs: when it stops rasterising, how many it made, whether any are left.
  std::optional<std::chrono::steady_clock::time_point> readyUntil_;
  int madeNow_ = 0;
  bool missing_ = false;
  bool resampled_ = false;  // the last picture drew some art resampled
  // The linear part each art was drawn under, in the last picture and in this one.
  std::unordered_map<const DisplayObject*, Affine> lastLinear_, linear_;
};

}  // namespace md
