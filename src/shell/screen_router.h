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
  // The screen's drawing as its scene file makes it, not entered: for making its art ready
  // before it is shown. Null for a label without a screen or a scene that cannot be read.
  std::unique_ptr<DisplayObject> drawingOf(const std::string& label) const;
  const std::string& label() const { return label_; }
  // Where the screen shown says its controls lead.
  std::vector<std::string> leadsTo() const;
  // Builds every screen once without entering it: a missing file or object is an AssetError
  // at start-up, never a blank screen later.
  void checkAll() const;
  // The same checks, spread out: checkNext() checks one screen, false once none is left. The
  // first screen shown is shown at once; any later switch first finishes the checks, so a
  // missing file or object still stops the program before the screens that follow.
  void checkLater() { checked_ = 0; }
  bool checkNext();

 private:
  const Binding* find(const std::string& label) const;
  void apply(const Binding& b);
  void check(const Binding& b) const;

  Runtime& rt_;
  const SceneLoader& scenes_;
  Game& game_;
  SharedControls& controls_;
  std::vector<Binding> table_;
  std::unique_ptr<Screen> screen_;
  std::string label_;
  std::size_t checked_ = table_.size();  // the screens checked, of the table's
};

}  // namespace md
