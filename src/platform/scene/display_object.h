#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/geometry.h"
#include "platform/tween/animatable.h"

namespace md {

class Drawing;

enum class Kind { Group, Clip, Text };

// A node of the scene: a name, a parent, ordered children (index 0 at the bottom), a transform,
// alpha, visibility and input switches. Groups have no art of their own; clips and texts do.
class DisplayObject : public Animatable {
 public:
  explicit DisplayObject(std::string name, Kind kind = Kind::Group);
  virtual ~DisplayObject();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Kind kind() const { return kind_; }
  DisplayObject* parent() const { return parent_; }

  // Children, index 0 at the bottom.
  DisplayObject& addChild(std::unique_ptr<DisplayObject> child);
  DisplayObject& insertChild(std::unique_ptr<DisplayObject> child, size_t index);
  std::unique_ptr<DisplayObject> removeChild(DisplayObject& child);
  void clearChildren();
  size_t childCount() const { return children_.size(); }
  DisplayObject& childAt(size_t index) const { return *children_.at(index); }
  int index() const;  // place among its siblings, -1 without a parent
  // Depth first, topmost first, not counting itself.
  DisplayObject* find(std::string_view name) const;
  bool contains(const DisplayObject& other) const;  // itself or a descendant

  // Restacking among its siblings.
  void toTop();
  void toIndex(size_t index);

  double x() const { return x_; }
  double y() const { return y_; }
  double rotation() const { return rotation_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v) { x_ = v; }
  void setY(double v) { y_ = v; }
  void setPosition(Point p) { x_ = p.x, y_ = p.y; }
  Point position() const { return {x_, y_}; }
  void setRotation(double v) { rotation_ = v; }
  void setScaleX(double v) { scaleX_ = v; }
  void setScaleY(double v) { scaleY_ = v; }
  void setScale(double v) { scaleX_ = scaleY_ = v; }
  void setAlpha(double v) { alpha_ = v; }
  void setVisible(bool v) { visible_ = v; }

  // Input for the object's own art, and for the art of all its descendants.
  bool inputEnabled() const { return input_; }
  bool childrenInputEnabled() const { return childrenInput_; }
  void setInputEnabled(bool on) { input_ = on; }
  void setChildrenInputEnabled(bool on) { childrenInput_ = on; }
  // Whether its art takes presses: its own switch, and every ancestor's switch for children.
  bool takesInput() const;
  // Visible itself and through every ancestor.
  bool shown() const;

  // Shows the object only where the mask's art is opaque. An object used as a mask is not drawn
  // itself and takes no presses; its bounds still count for overlap tests.
  void setMask(DisplayObject* mask);
  DisplayObject* mask() const { return mask_ && !maskLife_.expired() ? mask_ : nullptr; }
  bool isMask() const { return maskFor_ > 0; }

  // The object's own art in local units: nothing for a group.
  virtual const Drawing* art() const { return nullptr; }
  virtual bool artHitLocal(Point local) const;
  virtual std::optional<Rect> artBoxLocal() const;

  Affine localMatrix() const;
  Affine canvasMatrix() const;
  Point localToCanvas(Point local) const;
  Point canvasToLocal(Point canvas) const;
  // The box of the shown art of the object and its descendants, in canvas coordinates.
  std::optional<Rect> bounds() const;

  double get(Prop p) const override;
  void set(Prop p, double value) override;

  // Visits itself and its descendants, parents before children, bottom first.
  void forEach(const std::function<void(DisplayObject&)>& fn);

 protected:
  virtual void setFrameProp(double) {}
  virtual double frameProp() const { return 0; }

 private:
  std::string name_;
  Kind kind_;
  DisplayObject* parent_ = nullptr;
  std::vector<std::unique_ptr<DisplayObject>> children_;
  double x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
  bool visible_ = true;
  DisplayObject* mask_ = nullptr;
  std::weak_ptr<const void> maskLife_;
  int maskFor_ = 0;  // how many objects use it as their mask
  bool input_ = true;
  bool childrenInput_ = true;
};

}  // namespace md
