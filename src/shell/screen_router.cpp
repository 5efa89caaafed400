#include "shell/screen_router.h"

#include <iostream>

#include "platform/common/errors.h"

namespace md {

ScreenRouter::ScreenRouter(Runtime& rt, const SceneLoader& scenes, Game& game,
                           SharedControls& controls, std::vector<Binding> table)
    : rt_(rt), scenes_(scenes), game_(game), controls_(controls), table_(std::move(table)) {}

const ScreenRouter::Binding* ScreenRouter::find(const std::string& label) const {
  for (const auto& b : table_) {
    if (b.label == label) return &b;
  }
  return nullptr;
}

bool ScreenRouter::has(const std::string& label) const { return find(label) != nullptr; }

std::vector<std::string> ScreenRouter::leadsTo() const {
  return screen_ ? screen_->leadsTo() : std::vector<std::string>{};
}

std::unique_ptr<DisplayObject> ScreenRouter::drawingOf(const std::string& label) const {
  const Binding* b = find(label);
  if (!b) return nullptr;
  try {
    return scenes_.load(b->scene);
  } catch (const AssetError&) {
    return nullptr;  // said when the screen is shown
  }
}

void ScreenRouter::show(const std::string& label) {
  const Binding* b = find(label);
  if (!b) return;
  rt_.defer([this, b] { apply(*b); });
}

void ScreenRouter::apply(const Binding& b) {
  if (!label_.empty()) {
    while (checkNext()) {
    }
  }
  std::unique_ptr<DisplayObject> root;
  try {
    root = scenes_.load(b.scene);
  } catch (const AssetError& e) {
    // Checked at start-up; a file spoiled since then leaves the child where they are.
    std::cerr << "mibbet-dorran: " << e.what() << "\n";
    return;
  }
  screen_.reset();
  DisplayObject& shown = rt_.stage().setScreen(std::move(root));
  label_ = b.label;
  controls_.prepareFor(b.arrows);
  screen_ = b.make(game_, shown);
  screen_->enter();
}

void ScreenRouter::check(const Binding& b) const {
  auto root = scenes_.load(b.scene);
  DisplayObject holder("check");
  DisplayObject& placed = holder.addChild(std::move(root));
  b.make(game_, placed);
}

void ScreenRouter::checkAll() const {
  for (const auto& b : table_) check(b);
}

bool ScreenRouter::checkNext() {
  if (checked_ >= table_.size()) return false;
  check(table_[checked_++]);
  return checked_ < table_.size();
}

}  // namespace md
