// Draws one scene file as the game would and writes it as a PNG, for looking at art:
//   md-scene-shot SCENE.json OUT.png
// SCENE is relative to the scene folder (e.g. "prefabs/dorran.json") or a path of its own.
#include <filesystem>
#include <iostream>

#include "platform/common/errors.h"
#include "platform/scene/stage.h"
#include "shell/game_assets.h"
#include "sim/shot.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: md-scene-shot SCENE.json OUT.png\n";
    return 2;
  }
  try {
    md::GameAssets assets;
    const std::filesystem::path scene = argv[1];
    auto root = std::filesystem::exists(scene) && scene.has_parent_path()
                    ? md::SceneLoader(scene.parent_path(), assets.drawings,
                                      [&](std::string_view key) { return assets.texts.find(key); })
                          .load(scene.filename().string())
                    : assets.scenes.load(scene.string());
    md::Stage stage;
    stage.setScreen(std::move(root));
    md::writeShot(stage, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "md-scene-shot: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
