#pragma once

#include "platform/audio/audio.h"
#include "platform/tween/animatable.h"

namespace md {

// One play as something a tween can fade: its volume is the tweened property.
class SoundPlay final : public Animatable {
 public:
  SoundPlay(Audio& audio, PlayId id) : audio_(audio), id_(id) {}
  PlayId id() const { return id_; }
  double get(Prop p) const override { return p == Prop::Volume ? audio_.volume(id_) : 0; }
  void set(Prop p, double v) override {
    if (p == Prop::Volume) audio_.setVolume(id_, v);
  }

 private:
  Audio& audio_;
  PlayId id_;
};

}  // namespace md
