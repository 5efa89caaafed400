#pragma once

#include <memory>
#include <string>

#include "platform/runtime/runtime.h"

namespace md {

// Prints a narration's words while it is heard, on screens that have no text card of their own
// (the board, the wardrobe). Such a screen holds a group `Captions`: its `CaptionCard` and one
// text object per narration it may hear, named after the narration's asset and hidden. When a
// narration starts on the foreground channel, its words and the card show; they hide when that
// play ends, is stopped or has faded away, or another narration takes their place.
class Captions {
 public:
  explicit Captions(Runtime& rt);
  ~Captions();
  Captions(const Captions&) = delete;
  Captions& operator=(const Captions&) = delete;

  // A play of `asset` has just started on the foreground channel.
  void started(const std::string& asset, PlayId play);

 private:
  void follow();
  void hide();

  Runtime& rt_;
  DisplayObject* group_ = nullptr;
  std::weak_ptr<const void> groupLife_;
  DisplayObject* shown_ = nullptr;
  PlayId play_ = 0;
};

}  // namespace md
