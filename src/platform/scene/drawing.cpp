#include "platform/scene/drawing.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/common/errors.h"

namespace md {

std::shared_ptr<const Drawing> Drawing::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError("drawing " + file.string() + ": file not found");
  std::ostringstream text;
  text << in.rdbuf();
  return fromSvg(text.str(), file.string());
}

std::shared_ptr<const Drawing> Drawing::fromSvg(std::string svg, std::string name) {
  std::shared_ptr<Drawing> d(new Drawing());
  d->box_ = parseBox(svg, name);
  if (!(d->box_.width > 0 && d->box_.height > 0)) {
    throw AssetError("drawing " + name + ": has an empty viewBox");
  }
  d->name_ = std::move(name);
  d->svg_ = std::move(svg);
  d->loaded();
  return d;
}

void Drawing::rasterise() const {
  if (rasterised_) return;
  // One pixel per unit, finer for small drawings so that thin parts still hit.
  const double longest = std::max(box_.width, box_.height);
  maskScale_ = std::clamp(128.0 / longest, 1.0, 4.0);
  maskWidth_ = static_cast<int>(std::ceil(box_.width * maskScale_));
  maskHeight_ = static_cast<int>(std::ceil(box_.height * maskScale_));
  alpha_.assign(static_cast<size_t>(maskWidth_) * maskHeight_, 0);
  const Mask made = drawMask();
  if (made == Mask::NotYet) {
    std::vector<std::uint8_t>().swap(alpha_);
    ink_ = box_;
    return;
  }
  rasterised_ = true;
  ink_.reset();
  // A drawing that fails to draw has no ink to touch.
  if (made == Mask::Failed) {
    std::vector<std::uint8_t>().swap(alpha_);
    return;
  }
  int minX = maskWidth_, minY = maskHeight_, maxX = -1, maxY = -1;
  for (int y = 0; y < maskHeight_; ++y) {
    for (int x = 0; x < maskWidth_; ++x) {
      if (!alpha_[static_cast<size_t>(y) * maskWidth_ + x]) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX >= 0) {
    const double s = maskScale_;
    ink_ = Rect{box_.x + minX / s, box_.y + minY / s, (maxX - minX + 1) / s, (maxY - minY + 1) / s};
  }
  // Kept a bit a pixel for the whole run: a hit asks only whether a pixel has ink.
  opaque_.assign(alpha_.size(), false);
  for (size_t i = 0; i < alpha_.size(); ++i) opaque_[i] = alpha_[i] != 0;
  std::vector<std::uint8_t>().swap(alpha_);
}

const std::optional<Rect>& Drawing::inkBox() const {
  rasterise();
  return ink_;
}

bool Drawing::opaqueAt(Point local) const {
  rasterise();
  if (!rasterised_) return box_.contains(local);
  const double px = std::floor((local.x - box_.x) * maskScale_);
  const double py = std::floor((local.y - box_.y) * maskScale_);
  if (px < 0 || py < 0 || px >= maskWidth_ || py >= maskHeight_) return false;
  const size_t at = static_cast<size_t>(py) * maskWidth_ + static_cast<size_t>(px);
  return at < opaque_.size() && opaque_[at];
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
