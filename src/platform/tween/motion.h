#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "platform/tween/tween_spec.h"

namespace md {

// One tween in motion: the start values it took, the properties it still drives.
class Motion {
 public:
  explicit Motion(TweenSpec spec) : spec_(std::move(spec)) {}

  const TweenSpec& spec() const { return spec_; }
  Animatable* target() const { return spec_.target(); }
  bool targetAlive() const { return !spec_.life().expired(); }

  // Takes the start values from the target and drives every property again.
  void begin();
  // Values recorded by the first begin, for a sequence's restart.
  void restoreFirstStart() const;
  bool everBegun() const { return everBegun_; }
  // Puts the eased progress (0..1 of linear time) on the properties it still drives.
  void apply(double linearProgress);
  // Whether it drives the property; a newer tween takes it away.
  bool drives(Prop p) const { return owned_[static_cast<size_t>(p)]; }
  void release(Prop p) { owned_[static_cast<size_t>(p)] = false; }
  void releaseAll() { owned_.reset(); }
  bool drivesAnything() const { return owned_.any(); }
  // The properties it would drive, whether or not it still does.
  const std::bitset<kPropCount>& props() const { return props_; }
  // Once begun: whether every value it still drives stands where it started and where it ends
  // (a hold), so that no frame before its end changes anything.
  bool still() const;

 private:
  void applyPath(double e);

  TweenSpec spec_;
  std::bitset<kPropCount> props_;
  std::bitset<kPropCount> owned_;
  std::array<double, kPropCount> from_{};
  std::array<double, kPropCount> firstFrom_{};
  bool everBegun_ = false;
  // The path's points with the start point first, and its rotations if it carries any.
  std::vector<Point> points_;
  std::vector<double> rotations_;
  std::vector<double> lengths_;  // cumulative, for straight segments
};

}  // namespace md
