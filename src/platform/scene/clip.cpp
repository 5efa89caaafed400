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

Clip::Animation Clip::advanced(Animation a, double seconds) const {
  if (!a.playing || totalFrames() <= 1 || rate_ <= 0) return a;
  a.carry += seconds * rate_;
  // A small tolerance keeps a 30 fps clip on a 60 fps clock from slipping a frame.
  const int steps = static_cast<int>(std::floor(a.carry + 1e-9));
  if (steps <= 0) return a;
  a.carry -= steps;
  const int n = totalFrames();
  if (loop_) {
    a.current = (a.current - 1 + steps) % n + 1;
  } else {
    a.current = std::min(n, a.current + steps);
    if (a.current == n) a.playing = false;
  }
  return a;
}

void Clip::advance(double seconds) {
  const Animation a = advanced({current_, playing_, carry_}, seconds);
  current_ = a.current;
  playing_ = a.playing;
  carry_ = a.carry;
}

int Clip::advancesUntilNewArt(double seconds, int most,
                              const std::function<bool(const Drawing&)>& seen) const {
  const auto shows = [&](const Drawing* d) { return d && (!seen || seen(*d)); };
  Animation a{current_, playing_, carry_};
  const Drawing* shown = art();
  for (int k = 1; k <= most && a.playing; ++k) {
    a = advanced(a, seconds);
    const Drawing* next = frames_[static_cast<size_t>(a.current - 1)].get();
    if (next == shown) continue;
    if (shows(shown) || shows(next)) return k;
    shown = next;
  }
  return most;
}

const Drawing* Clip::art() const {
  if (frames_.empty()) return nullptr;
  return frames_[static_cast<size_t>(current_ - 1)].get();
}

void Clip::setFrameProp(double v) { gotoAndStop(static_cast<int>(std::lround(v))); }

}  // namespace md
