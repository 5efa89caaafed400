#include "platform/scene/clip.h"

#include <algorithm>
#include <cmath>

namespace md {

Clip::Clip(std::string name) : DisplayObject(std::move(name), Kind::Clip) {}

void Clip::addFrame(std::shared_ptr<const Drawing> art) { frames_.push_back(std::move(art)); }

void Clip::setLabel(const std::string& label, int frame) { labels_[label] = frame; }

int Clip::frameOf(const std::string& label) const {
  auto it = labels_.find(label);
  return it == labels_.end() ? 0 : it->second;
}

void Clip::gotoAndStop(int frame) {
  current_ = std::clamp(frame, 1, std::max(1, totalFrames()));
  playing_ = false;
  carry_ = 0;
}

bool Clip::gotoAndStop(const std::string& label) {
  const int f = frameOf(label);
  if (f) gotoAndStop(f);
  return f != 0;
}

void Clip::gotoAndPlay(int frame) {
  gotoAndStop(frame);
  playing_ = true;
}

bool Clip::gotoAndPlay(const std::string& label) {
  const int f = frameOf(label);
  if (f) gotoAndPlay(f);
  return f != 0;
}

void Clip::advance(double seconds) {
  if (!playing_ || totalFrames() <= 1 || rate_ <= 0) return;
  carry_ += seconds * rate_;
  // A small tolerance keeps a 30 fps clip on a 60 fps clock from slipping a frame.
  const int steps = static_cast<int>(std::floor(carry_ + 1e-9));
  if (steps <= 0) return;
  carry_ -= steps;
  const int n = totalFrames();
  if (loop_) {
    current_ = (current_ - 1 + steps) % n + 1;
  } else {
    current_ = std::min(n, current_ + steps);
    if (current_ == n) playing_ = false;
  }
}

const Drawing* Clip::art() const {
  if (frames_.empty()) return nullptr;
  return frames_[static_cast<size_t>(current_ - 1)].get();
}

void Clip::setFrameProp(double v) { gotoAndStop(static_cast<int>(std::lround(v))); }

}  // namespace md
