#pragma once

#include <memory>
#include <string>

#include "platform/harness/program.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/scene_file.h"
#include "platform/store/key_value_store.h"

namespace md {

class TestScreen;

// The application object: start-up and the screen shown now.
class Game : public Program {
 public:
  Game(Runtime& rt, KeyValueStore& store, const SceneLoader& scenes);
  ~Game() override;

  void start();
  std::string screenLabel() const override { return label_; }
  std::optional<double> value(std::string_view name) const override;

 private:
  Runtime& rt_;
  KeyValueStore& store_;
  const SceneLoader& scenes_;
  std::string label_;
  std::unique_ptr<TestScreen> screen_;
};

}  // namespace md
