#include "platform/scene/display_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/drawing.h"
#include "platform/scene/text_object.h"

namespace md {

DisplayObject::DisplayObject(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}

DisplayObject::~DisplayObject() = default;

DisplayObject& DisplayObject::addChild(std::unique_ptr<DisplayObject> child) {
  return insertChild(std::move(child), children_.size());
}

DisplayObject& DisplayObject::insertChild(std::unique_ptr<DisplayObject> child, size_t index) {
  if (child->parent_) throw std::logic_error("insertChild: " + child->name_ + " has a parent");
  child->parent_ = this;
  index = std::min(index, children_.size());
  auto it = children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  return **it;
}

std::unique_ptr<DisplayObject> DisplayObject::removeChild(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void DisplayObject::clearChildren() { children_.clear(); }

int DisplayObject::index() const {
  if (!parent_) return -1;
  const auto& sibs = parent_->children_;
  for (size_t i = 0; i < sibs.size(); ++i) {
    if (sibs[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

DisplayObject* DisplayObject::find(std::string_view name) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if ((*it)->name_ == name) return it->get();
    if (auto* found = (*it)->find(name)) return found;
  }
  return nullptr;
}

bool DisplayObject::contains(const DisplayObject& other) const {
  for (const DisplayObject* o = &other; o; o = o->parent_) {
    if (o == this) return true;
  }
  return false;
}

void DisplayObject::toTop() {
  if (parent_) toIndex(parent_->children_.size() - 1);
}

void DisplayObject::toIndex(size_t index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  const int from = this->index();
  index = std::min(index, sibs.size() - 1);
  auto self = std::move(sibs[static_cast<size_t>(from)]);
  sibs.erase(sibs.begin() + from);
  sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void DisplayObject::setMask(DisplayObject* mask) {
  if (DisplayObject* old = this->mask()) --old->maskFor_;
  mask_ = mask;
  maskLife_ = mask ? mask->lifetime() : std::weak_ptr<const void>();
  if (mask) ++mask->maskFor_;
}

bool DisplayObject::takesInput() const {
  if (!input_) return false;
  for (const DisplayObject* p = parent_; p; p = p->parent_) {
    if (!p->childrenInput_) return false;
  }
  return true;
}

bool DisplayObject::shown() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->visible_) return false;
  }
  return true;
}

bool DisplayObject::artHitLocal(Point local) const {
  const Drawing* d = art();
  return d && d->opaqueAt(local);
}

std::optional<Rect> DisplayObject::artBoxLocal() const {
  const Drawing* d = art();
  return d ? d->inkBox() : std::nullopt;
}

Affine DisplayObject::localMatrix() const {
  return Affine::compose(x_, y_, rotation_, scaleX_, scaleY_);
}

Affine DisplayObject::canvasMatrix() const {
  Affine m = localMatrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Point DisplayObject::localToCanvas(Point local) const { return canvasMatrix().apply(local); }

Point DisplayObject::canvasToLocal(Point canvas) const {
  auto inv = canvasMatrix().inverted();
  return inv ? inv->apply(canvas) : Point{0, 0};
}

namespace {

void unite(std::optional<Rect>& acc, const Rect& r) { acc = acc ? acc->united(r) : r; }

void collectBounds(const DisplayObject& o, const Affine& m, std::optional<Rect>& acc) {
  if (auto box = o.artBoxLocal()) unite(acc, m.mapRect(*box));
  for (size_t i = 0; i < o.childCount(); ++i) {
    const DisplayObject& c = o.childAt(i);
    if (c.visible() && !c.isMask()) collectBounds(c, m * c.localMatrix(), acc);
  }
}

}  // namespace

std::optional<Rect> DisplayObject::bounds() const {
  std::optional<Rect> acc;
  collectBounds(*this, canvasMatrix(), acc);
  return acc;
}

double DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X: return x_;
    case Prop::Y: return y_;
    case Prop::Rotation: return rotation_;
    case Prop::ScaleX: return scaleX_;
    case Prop::ScaleY: return scaleY_;
    case Prop::Alpha: return alpha_;
    case Prop::Frame: return frameProp();
    case Prop::Volume: return 0;
  }
  return 0;
}

void DisplayObject::set(Prop p, double v) {
  switch (p) {
    case Prop::X: x_ = v; break;
    case Prop::Y: y_ = v; break;
    case Prop::Rotation: rotation_ = v; break;
    case Prop::ScaleX: scaleX_ = v; break;
    case Prop::ScaleY: scaleY_ = v; break;
    case Prop::Alpha: alpha_ = v; break;
    case Prop::Frame: setFrameProp(v); break;
    case Prop::Volume: break;
  }
}

void DisplayObject::forEach(const std::function<void(DisplayObject&)>& fn) {
  fn(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->forEach(fn);
}

bool TextObject::artHitLocal(Point local) const {
  return Rect{0, 0, width_, height_}.contains(local);
}

std::optional<Rect> TextObject::artBoxLocal() const { return Rect{0, 0, width_, height_}; }

}  // namespace md
