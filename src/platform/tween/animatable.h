#pragma once

#include <cstdint>
#include <memory>

namespace md {

// The numeric properties a tween can drive.
enum class Prop : std::uint8_t { X, Y, Rotation, ScaleX, ScaleY, Alpha, Volume, Frame };
inline constexpr int kPropCount = 8;

// Something with numeric properties that tweens may drive. Tweens hold only a weak view of its
// lifetime, so a target that goes away silently ends the tweens on it.
class Animatable {
 public:
  Animatable() = default;
  Animatable(const Animatable&) = delete;
  Animatable& operator=(const Animatable&) = delete;

  virtual double get(Prop p) const = 0;
  virtual void set(Prop p, double value) = 0;
  std::weak_ptr<const void> lifetime() const { return life_; }

 protected:
  ~Animatable() = default;

 private:
  std::shared_ptr<const void> life_ = std::make_shared<char>(0);
};

}  // namespace md
