#include "shell/captions.h"

#include "platform/scene/scene_file.h"
#include "shell/sounds.h"

namespace md {
Captions::Captions(Runtime& rt) : rt_(rt) {
  rt_.onFrame(HandlerKey{this, 0, Event::Frame}, [this] { follow(); });
}

Captions::~Captions() { rt_.remove(HandlerKey{this, 0, Event::Frame}); }

void Captions::started(const std::string& asset, PlayId play) {
  DisplayObject* group = findPath(rt_.stage().screenLayer(), "Captions");
  DisplayObject* words = group ? group->find(asset) : nullptr;
  if (!words) return;  // effects, and screens that print their words on their own cards
  if (groupLife_.expired() || group != group_) shown_ = nullptr;
  if (shown_ && shown_ != words) shown_->setVisible(false);
  group_ = group;
  groupLife_ = group->lifetime();
  shown_ = words;
  play_ = play;
  words->setVisible(true);
  if (DisplayObject* card = group->find("CaptionCard")) card->setVisible(true);
}

void Captions::follow() {
  // What ends a caption (its play ending, stopped or faded, the screen gone) comes in a frame
  // that runs for that reason.
  rt_.nothingUntil(Runtime::kForever);
  if (!shown_) return;
  if (groupLife_.expired()) {  // the screen has gone, and its captions with it
    shown_ = group_ = nullptr;
    return;
  }
  if (!heard(rt_.audio(), play_)) hide();
}

void Captions::hide() {
  shown_->setVisible(false);
  if (DisplayObject* card = group_->find("CaptionCard")) card->setVisible(false);
  shown_ = nullptr;
}

}  // namespace md
