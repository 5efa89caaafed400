#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/harness/program.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_file.h"
#include "platform/store/key_value_store.h"
#include "shell/captions.h"
#include "shell/progress_store.h"
#include "shell/read_along.h"
#include "shell/run_state.h"
#include "shell/screen_router.h"
#include "shell/shared_controls.h"
#include "shell/sounds.h"

namespace md {

// The application object: start-up, the screen shown, the run-time state, the progress store,
// the sounds, and the return from the background.
class Game : public Program {
 public:
  // `trace` takes the one debug line a raised counter writes.
  Game(Runtime& rt, KeyValueStore& store, const SceneLoader& scenes,
       std::ostream& trace = std::cerr);
  ~Game() override;

  // When the screens are checked for their files and objects: all before the intro, or one a
  // frame while the intro shows (which then comes sooner), finished before any other screen.
  enum class ScreenCheck { AtStart, DuringIntro };
  // Start-up: everything in its order, ending with the intro on screen.
  void start(ScreenCheck check = ScreenCheck::AtStart);

  Runtime& runtime() { return rt_; }
  RunState& state() { return state_; }
  ProgressStore& store() { return store_; }
  const ProgressStore& store() const { return store_; }
  Sounds& sounds() { return *sounds_; }
  ScreenRouter& router() { return *router_; }
  SharedControls& controls() { return *controls_; }

  // The shirt Dorran wears, for every picture of his shirt.
  int selectedShirt() const;

  // Shows the screen of the stored page code.
  void JumpToPage();
  // The intro has faded in: on to the main menu, through one screen without behaviour.
  void WePresent();
  void handleActivate();
  void handleDeactivate();

  std::string screenLabel() const override;
  std::optional<double> value(std::string_view name) const override;

  // The screens a child most likely meets next, nearest first: where this screen's controls
  // and its next arrow lead, the stored page, the find-place screen, the board and the main menu
  // (never the screen shown). A device may make their art ready while this screen rests.
  std::vector<std::string> screensAhead() const;

  // A screen not there to show would leave the child on a blank or finished screen: the main
  // menu instead.
  void showOrMainMenu(const std::string& label);

 private:
  void CheckNextScreen();

  Runtime& rt_;
  const SceneLoader& scenes_;
  RunState state_;
  ProgressStore store_;
  std::unique_ptr<Sounds> sounds_;
  std::unique_ptr<Captions> captions_;
  std::unique_ptr<ReadAlong> readAlong_;
  std::unique_ptr<SharedControls> controls_;
  std::unique_ptr<ScreenRouter> router_;
};

// The screen that a stored page code names, or "" for a code outside the table.
std::string pageLabel(std::int64_t code);

}  // namespace md
