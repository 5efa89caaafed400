#include "shell/game.h"

#include "shell/test_screen.h"

namespace md {

Game::Game(Runtime& rt, KeyValueStore& store, const SceneLoader& scenes)
    : rt_(rt), store_(store), scenes_(scenes) {}

Game::~Game() = default;

void Game::start() {
  screen_.reset();
  DisplayObject& root = rt_.stage().setScreen(scenes_.load("Test.json"));
  screen_ = std::make_unique<TestScreen>(rt_, root);
  label_ = "Test";
  screen_->enter();
}

std::optional<double> Game::value(std::string_view name) const {
  if (name == "My_Taps" && screen_) return screen_->taps();
  if (name == "My_Spins" && screen_) return screen_->spins();
  return std::nullopt;
}

}  // namespace md
