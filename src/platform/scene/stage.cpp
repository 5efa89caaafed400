#include "platform/scene/stage.h"

#include <cmath>

namespace md {
namespace {

// `reached`: a subtree whose art counts whatever its input flags say, as if it took input.
DisplayObject* hit(const DisplayObject& o, const Affine& m, Point p, const DisplayObject* exclude,
                   bool inputOnly, bool inputAllowed, const DisplayObject* reached) {
  if (!o.visible() || o.isMask() || &o == exclude) return nullptr;
  if (&o == reached) inputOnly = false;
  const bool childrenAllowed = inputAllowed && o.childrenInputEnabled();
  if (!inputOnly || childrenAllowed || (reached && o.contains(*reached))) {
    for (size_t i = o.childCount(); i-- > 0;) {
      const DisplayObject& c = o.childAt(i);
      if (auto* found =
              hit(c, m * c.localMatrix(), p, exclude, inputOnly, childrenAllowed, reached)) {
        return found;
      }
    }
  }
  if (inputOnly && !(inputAllowed && o.inputEnabled())) return nullptr;
  auto box = o.artBoxLocal();
  if (!box) return nullptr;
  auto inv = m.inverted();
  if (!inv) return nullptr;
  const Point local = inv->apply(p);
  if (!box->contains(local)) return nullptr;
  return o.artHitLocal(local) ? const_cast<DisplayObject*>(&o) : nullptr;
}

}  // namespace

DisplayObject* artUnderPointIn(const DisplayObject& root, Point canvas,
                               const DisplayObject* exclude, bool inputOnly) {
  bool allowed = true;
  for (const DisplayObject* p = root.parent(); p; p = p->parent()) {
    if (!p->visible()) return nullptr;
    allowed = allowed && p->childrenInputEnabled();
  }
  return hit(root, root.canvasMatrix(), canvas, exclude, inputOnly, allowed, nullptr);
}

Stage::Stage() {
  screens_ = &root_.addChild(std::make_unique<DisplayObject>("screen"));
  controls_ = &root_.addChild(std::make_unique<DisplayObject>("controls"));
}

DisplayObject& Stage::setScreen(std::unique_ptr<DisplayObject> screen) {
  screens_->clearChildren();
  return screens_->addChild(std::move(screen));
}

void Stage::clearScreen() { screens_->clearChildren(); }

DisplayObject* Stage::artUnderPoint(Point canvas, const DisplayObject* exclude) const {
  return artUnderPointIn(root_, canvas, exclude, false);
}

DisplayObject* Stage::pressTargetAt(Point canvas) const {
  return artUnderPointIn(root_, canvas, nullptr, true);
}

DisplayObject* Stage::touchedAt(Point canvas, const DisplayObject& aimedAt) const {
  return hit(root_, root_.canvasMatrix(), canvas, nullptr, true, true, &aimedAt);
}

void Stage::moveBeneathScreen(DisplayObject& object) {
  DisplayObject* parent = object.parent();
  if (!parent) return;
  const Affine m = object.canvasMatrix();
  auto owned = parent->removeChild(object);
  // Undo the layer's own transform (none, as a rule) so the object stays where it was seen.
  const Affine local = screens_->canvasMatrix().inverted().value_or(Affine{}) * m;
  const double sx = std::hypot(local.a, local.b);
  owned->setPosition({local.tx, local.ty});
  owned->setRotation(std::atan2(local.b, local.a) * 180.0 / M_PI);
  owned->setScaleX(sx);
  owned->setScaleY(sx > 0 ? local.determinant() / sx : 0);
  screens_->insertChild(std::move(owned), 0);
}

}  // namespace md
