#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/clip.h"
#include "platform/scene/display_object.h"
#include "platform/scene/drawing.h"
#include "platform/scene/text_object.h"

namespace md {

// Looks up a printed text by its key; nothing when there is none.
using TextLookup = std::function<std::optional<std::string>(std::string_view key)>;

// Builds scene trees from scene files: JSON objects with a name, a kind ("group", "clip",
// "text"), the drawn transform, alpha, visibility, input switches, frames (drawings, relative
// to the art folder; null for an empty frame), frame labels, animation rate and children.
// {"prefab": "dorran", ...} stands for the prefab file prefabs/dorran.json with the given
// values laid over its root, and "overrides" laying values over objects inside it by path:
// {"prefab": "dorran", "overrides": {"Face.Expression": {"frame": 3}}}; an override may also
// rename the object ({"Head.Eyes": {"name": "MibbetEyes"}}). Objects nest at most 64 deep.
// Every fault is an AssetError naming the file and the object.
class SceneLoader {
 public:
  SceneLoader(std::filesystem::path sceneDir, DrawingLibrary& drawings, TextLookup texts = {});

  // `file` is relative to the scene folder, e.g. "MainMenu.json".
  std::unique_ptr<DisplayObject> load(const std::string& file) const;
  // The same from text, with `file` naming it in errors.
  std::unique_ptr<DisplayObject> parse(const std::string& json, const std::string& file) const;

 private:
  std::unique_ptr<DisplayObject> build(const nlohmann::json& j, const std::string& file) const;

  std::filesystem::path dir_;
  DrawingLibrary& drawings_;
  TextLookup texts_;
};

// The object at a dotted path below `root` ("DorranEyes.Pupils"): each name is found depth
// first, topmost first, inside the one before. Throws AssetError naming the scene and the path
// when it is missing or not of the kind asked for.
DisplayObject& require(DisplayObject& root, std::string_view path, std::string_view scene);
Clip& requireClip(DisplayObject& root, std::string_view path, std::string_view scene);
TextObject& requireText(DisplayObject& root, std::string_view path, std::string_view scene);
DisplayObject* findPath(DisplayObject& root, std::string_view path);

}  // namespace md
