#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/geometry.h"

namespace md {

// One SVG drawing. Its viewBox gives its place in the owner's local coordinates, so a drawing
// with viewBox="-50 -50 100 100" is centred on the owner's origin. Hit tests read the alpha of
// the drawing rasterised at one pixel per local unit.
class Drawing {
 public:
  // Throws AssetError naming the file when it is missing or not a drawing.
  static std::shared_ptr<const Drawing> load(const std::filesystem::path& file);
  static std::shared_ptr<const Drawing> fromSvg(std::string svg, std::string name);

  const std::string& name() const { return name_; }
  const std::string& svg() const { return svg_; }
  // Where the drawing lies in local units.
  const Rect& box() const { return box_; }
  // The box of its opaque pixels, or nothing for a drawing with no ink at all.
  const std::optional<Rect>& inkBox() const;
  // Whether the pixel under a local point is not transparent.
  bool opaqueAt(Point local) const;

 private:
  Drawing() = default;
  // What the backend made of a request for the alpha mask.
  enum class Mask { Drawn, Failed, NotYet };
  // The box from the drawing's viewBox or size; throws AssetError when it is not a drawing.
  static Rect parseBox(const std::string& svg, const std::string& name);
  // Told once the drawing is loaded, before any mask is asked for.
  void loaded() const;
  // Draws the alpha of the whole drawing into alpha_, maskWidth_ x maskHeight_. NotYet when the
  // backend has not decoded the drawing yet (the browser decodes art while frames go on).
  Mask drawMask() const;
  // The alpha mask behind hit tests and the ink box, rasterised the first time either is asked
  // for: most drawings are never touched, and rasterising all of them would slow every start.
  // Until the backend can draw it, the whole box counts as ink.
  void rasterise() const;

  std::string name_;
  std::string svg_;
  Rect box_;
  mutable bool rasterised_ = false;
  mutable std::optional<Rect> ink_;
  mutable int maskWidth_ = 0;
  mutable int maskHeight_ = 0;
  mutable double maskScale_ = 1;             // mask pixels per local unit
  mutable std::vector<std::uint8_t> alpha_;  // what drawMask() draws in, while it does
  mutable std::vector<bool> opaque_;         // the mask kept: whether each pixel has ink
};

// Loads each drawing file once, from the first of its folders that holds it (the art drawn by
// hand, then the art the build generates).
class DrawingLibrary {
 public:
  explicit DrawingLibrary(std::filesystem::path root) : roots_{std::move(root)} {}
  explicit DrawingLibrary(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}
  // `file` is relative to the library's folders.
  std::shared_ptr<const Drawing> get(const std::string& file);
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

 private:
  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, std::shared_ptr<const Drawing>> cache_;
};

}  // namespace md
