#include "shell/shared_controls.h"

#include "platform/common/errors.h"

namespace md {
namespace {

Clip& place(DisplayObject& layer, std::unique_ptr<DisplayObject> o, Point at, const char* file) {
  if (o->kind() != Kind::Clip)
    throw AssetError("scene " + std::string(file) + ": the arrow must be a clip");
  o->setPosition(at);
  return static_cast<Clip&>(layer.addChild(std::move(o)));
}

}  // namespace

SharedControls::SharedControls(Runtime& rt, const SceneLoader& scenes) : rt_(rt) {
  DisplayObject& layer = rt.stage().controlsLayer();
  nextDrawn_ = {1060, kNextArrowWaiting};
  next_ = &place(layer, scenes.load("prefabs/next_arrow.json"), nextDrawn_, "next_arrow.json");
  next_->setName("NextArrow");
  back_ = &place(layer, scenes.load("prefabs/back_arrow.json"), {82, 70}, "back_arrow.json");
  back_->setName("BackArrow");
  back_->setVisible(false);
}

void SharedControls::prepareFor(Arrows arrows) {
  back_->setVisible(arrows != Arrows::None);
  if (arrows == Arrows::Both) return;
  rt_.tweener().cancelAll(*next_);
  next_->setPosition(nextDrawn_);
  next_->setVisible(true);
  back_->gotoAndStop(1);
}

}  // namespace md
