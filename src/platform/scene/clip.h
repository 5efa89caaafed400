#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/display_object.h"
#include "platform/scene/drawing.h"

namespace md {

// A display object with numbered frames (1-based), frame labels and an animation of its own.
// Each frame's art belongs to the clip itself.
class Clip : public DisplayObject {
 public:
  explicit Clip(std::string name);

  void addFrame(std::shared_ptr<const Drawing> art);  // art may be null: an empty frame
  void setLabel(const std::string& label, int frame);
  int totalFrames() const { return static_cast<int>(frames_.size()); }
  int currentFrame() const { return current_; }
  // The art of a frame (1-based), or null for an empty frame or one outside the clip.
  const Drawing* frameArt(int frame) const {
    return frame >= 1 && frame <= totalFrames() ? frames_[size_t(frame) - 1].get() : nullptr;
  }
  // The frame a label names, or 0.
  int frameOf(const std::string& label) const;
  const std::map<std::string, int>& labels() const { return labels_; }

  // Frames outside 1..totalFrames are clamped into it; an unknown label changes nothing.
  void gotoAndStop(int frame);
  bool gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  bool gotoAndPlay(const std::string& label);
  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  bool playing() const { return playing_; }
  // Whether its animation moves on as frames pass: playing, with frames to show.
  bool animating() const { return playing_ && totalFrames() > 1 && rate_ > 0; }

  // Frames per second of its own animation, and whether it wraps from the last frame to the
  // first (otherwise it stops on the last).
  void setRate(double fps) { rate_ = fps; }
  double rate() const { return rate_; }
  void setLooping(bool loop) { loop_ = loop; }
  // Advances the animation by `seconds` of virtual time.
  void advance(double seconds);
  // How many more advances of `seconds` each it takes until the clip shows other art, at most
  // `most` (also when it never will). With `seen`, a change counts only where the art left or
  // the art taken is seen (drawn on the screen, say).
  int advancesUntilNewArt(double seconds, int most,
                          const std::function<bool(const Drawing&)>& seen = {}) const;

  const Drawing* art() const override;

 protected:
  void setFrameProp(double v) override;
  double frameProp() const override { return current_; }

 private:
  struct Animation {
    int current;
    bool playing;
    double carry;  // seconds not yet turned into frames
  };
  // The animation once `seconds` more have passed.
  Animation advanced(Animation a, double seconds) const;

  std::vector<std::shared_ptr<const Drawing>> frames_;
  std::map<std::string, int> labels_;
  int current_ = 1;
  bool playing_ = false;
  bool loop_ = true;
  double rate_ = 24;
  double carry_ = 0;  // seconds not yet turned into frames
};

}  // namespace md
