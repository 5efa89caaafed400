#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "platform/scene/scene_file.h"
#include "shell/screen.h"
#include "shell/shared_controls.h"

namespace md {

class Game;

// Shows one screen at a time by its label: discards the screen shown, builds the new one from
// its scene file and runs its entry. A switch asked for inside a handler happens once that
// handler has returned, so a screen never disappears under its own running code.
class ScreenRouter {
 public:
  using Factory = std::function<std::unique_ptr<Screen>(Game& game, DisplayObject& root)>;
  struct Binding {
    std::string label;
    std::string scene;  // file in the scene folder
    Factory make;
    Arrows arrows = Arrows::None;  // the shared arrows it shows
  };

  ScreenRouter(Runtime& rt, const SceneLoader& scenes, Game& game, SharedControls& controls,
               std::vector<Binding> table);

  // Nothing happens for a label without a screen.
  void show(const std::string& label);
  bool has(const std::string& label) const;
  const std::string& label() const { return label_; }
  // Builds every screen once without entering it: a missing file or object is an AssetError
  // at start-up, never a blank screen later.
  void checkAll() const;

 private:
  const Binding* find(const std::string& label) const;
  void apply(const Binding& b);

  Runtime& rt_;
  const SceneLoader& scenes_;
  Game& game_;
  SharedControls& controls_;
  std::vector<Binding> table_;
  std::unique_ptr<Screen> screen_;
  std::string label_;
};

}  // namespace md
