#include "platform/scene/scene_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "platform/common/errors.h"

namespace md {

using nlohmann::json;

namespace {

const std::set<std::string> kKeys = {
    "name",     "kind",   "x",         "y",       "rotation", "scaleX",
    "scaleY",   "scale",  "alpha",     "visible", "input",    "childrenInput",
    "frames",   "labels", "frame",     "playing", "loop",     "rate",
    "children", "prefab", "overrides", "mask",    "text",     "story",
    "width",    "height", "size",      "colour",  "align",    "readAlong"};

const std::set<std::string> kOverridable = {
    "name",  "x",       "y",     "rotation",      "scaleX", "scaleY", "scale",
    "alpha", "visible", "input", "childrenInput", "frame",  "playing"};

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& why) {
  throw AssetError("scene " + file + ": " + (where.empty() ? "" : "object " + where + ": ") + why);
}

json readJson(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path);
  if (!in) fail(file, "", "file not found");
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    fail(file, "", e.what());
  }
}

double number(const json& j, const char* key, double fallback, const std::string& file,
              const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) fail(file, where, std::string(key) + " must be a number");
  return j[key].get<double>();
}

bool flag(const json& j, const char* key, bool fallback, const std::string& file,
          const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) fail(file, where, std::string(key) + " must be true or false");
  return j[key].get<bool>();
}

std::uint32_t colour(const json& j, const std::string& file, const std::string& where) {
  const std::string s = j.get<std::string>();
  if (s.size() != 7 || s[0] != '#') fail(file, where, "colour must be #rrggbb");
  try {
    return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  } catch (const std::exception&) {
    fail(file, where, "colour must be #rrggbb");
  }
}

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path sceneDir, DrawingLibrary& drawings, TextLookup texts)
    : dir_(std::move(sceneDir)), drawings_(drawings), texts_(std::move(texts)) {}

std::unique_ptr<DisplayObject> SceneLoader::load(const std::string& file) const {
  return build(readJson(dir_ / file, file), file);
}

namespace {

// "mask" names an object of the same scene, found from the scene's root.
void resolveMasks(DisplayObject& root, const json& j, DisplayObject& o, const std::string& file,
                  const std::string& where) {
  const std::string here = where.empty() ? o.name() : where + "." + o.name();
  if (j.contains("mask")) {
    if (!j["mask"].is_string()) fail(file, here, "mask must name an object");
    DisplayObject* m = root.name() == j["mask"] ? &root : root.find(j["mask"].get<std::string>());
    if (!m || m == &o)
      fail(file, here, "no object " + j["mask"].get<std::string>() + " to mask with");
    o.setMask(m);
  }
  if (!j.contains("children") || j.contains("prefab")) return;
  size_t i = 0;
  for (const auto& c : j["children"]) {
    if (i < o.childCount()) resolveMasks(root, c, o.childAt(i), file, here);
    ++i;
  }
}

// Deeper than any picture needs, and shallow enough that building, drawing and freeing a tree
// by recursion stays far inside the stack.
constexpr int kDeepest = 64;

struct Builder {
  const std::filesystem::path& dir;
  DrawingLibrary& drawings;
  const TextLookup& texts;
  std::string file;
  std::vector<std::string> prefabs;  // being expanded, to catch a prefab that holds itself
  int depth = 0;                     // of the object being built, prefabs included

  std::unique_ptr<DisplayObject> build(const json& j, const std::string& parentPath) {
    if (!j.is_object()) fail(file, parentPath, "each object must be a JSON object");
    if (depth >= kDeepest) {
      fail(file, parentPath, "objects nested more than " + std::to_string(kDeepest) + " deep");
    }
    if (j.contains("prefab")) return buildPrefab(j, parentPath);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      fail(file, parentPath, "an object without a name");
    }
    const std::string name = j["name"];
    const std::string where = parentPath.empty() ? name : parentPath + "." + name;
    for (const auto& [key, value] : j.items()) {
      if (!kKeys.count(key)) fail(file, where, "unknown key \"" + key + "\"");
    }
    const std::string kind = j.value("kind", j.contains("frames") ? "clip" : "group");
    std::unique_ptr<DisplayObject> o;
    if (kind == "group") {
      o = std::make_unique<DisplayObject>(name);
    } else if (kind == "clip") {
      o = buildClip(j, name, where);
    } else if (kind == "text") {
      o = buildText(j, name, where);
    } else {
      fail(file, where, "kind must be group, clip or text");
    }
    applyProps(*o, j, where);
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(file, where, "children must be a list");
      ++depth;
      for (const auto& c : j["children"]) o->addChild(build(c, where));
      --depth;
    }
    return o;
  }

  std::unique_ptr<DisplayObject> buildClip(const json& j, const std::string& name,
                                           const std::string& where) {
    auto clip = std::make_unique<Clip>(name);
    if (!j.contains("frames") || !j["frames"].is_array() || j["frames"].empty()) {
      fail(file, where, "a clip needs a list of frames");
    }
    int n = 0;
    for (const auto& f : j["frames"]) {
      ++n;
      if (f.is_null()) {
        clip->addFrame(nullptr);
      } else if (f.is_string()) {
        try {
          clip->addFrame(drawings.get(f.get<std::string>()));
        } catch (const AssetError& e) {
          fail(file, where, "frame " + std::to_string(n) + ": " + e.what());
        }
      } else {
        fail(file, where, "frame " + std::to_string(n) + " must be a drawing file or null");
      }
    }
    if (j.contains("labels")) {
      if (!j["labels"].is_object()) fail(file, where, "labels must map names to frames");
      for (const auto& [label, frame] : j["labels"].items()) {
        if (!frame.is_number_integer() || frame.get<int>() < 1 || frame.get<int>() > n) {
          fail(file, where, "label " + label + " names no frame of the clip");
        }
        clip->setLabel(label, frame.get<int>());
      }
    }
    clip->setRate(number(j, "rate", 24, file, where));
    clip->setLooping(flag(j, "loop", true, file, where));
    return clip;
  }

  std::unique_ptr<DisplayObject> buildText(const json& j, const std::string& name,
                                           const std::string& where) {
    auto text = std::make_unique<TextObject>(name);
    if (j.contains("story")) {
      const std::string key = j["story"].get<std::string>();
      std::optional<std::string> t = texts ? texts(key) : std::nullopt;
      if (!t) fail(file, where, "no printed text for " + key);
      text->setText(*t);
      text->setVoice(key);
    } else if (j.contains("text")) {
      if (!j["text"].is_string()) fail(file, where, "text must be a string");
      text->setText(j["text"].get<std::string>());
    }
    text->setBox(number(j, "width", 400, file, where), number(j, "height", 100, file, where));
    text->setFontSize(number(j, "size", 36, file, where));
    if (j.contains("colour")) text->setColour(colour(j["colour"], file, where));
    if (j.contains("align")) {
      const std::string a = j["align"];
      if (a == "left")
        text->setAlign(TextAlign::Left);
      else if (a == "centre")
        text->setAlign(TextAlign::Centre);
      else if (a == "right")
        text->setAlign(TextAlign::Right);
      else
        fail(file, where, "align must be left, centre or right");
    }
    text->setReadsAlong(flag(j, "readAlong", true, file, where));
    return text;
  }

  void applyProps(DisplayObject& o, const json& j, const std::string& where) {
    o.setX(number(j, "x", o.x(), file, where));
    o.setY(number(j, "y", o.y(), file, where));
    o.setRotation(number(j, "rotation", o.rotation(), file, where));
    if (j.contains("scale")) o.setScale(number(j, "scale", 1, file, where));
    o.setScaleX(number(j, "scaleX", o.scaleX(), file, where));
    o.setScaleY(number(j, "scaleY", o.scaleY(), file, where));
    o.setAlpha(number(j, "alpha", o.alpha(), file, where));
    o.setVisible(flag(j, "visible", o.visible(), file, where));
    o.setInputEnabled(flag(j, "input", o.inputEnabled(), file, where));
    o.setChildrenInputEnabled(flag(j, "childrenInput", o.childrenInputEnabled(), file, where));
    if (o.kind() == Kind::Clip) {
      auto& clip = static_cast<Clip&>(o);
      if (j.contains("frame")) {
        const json& f = j["frame"];
        if (f.is_string()) {
          if (!clip.gotoAndStop(f.get<std::string>()))
            fail(file, where, "no frame labelled " + f.get<std::string>());
        } else if (f.is_number_integer() && f.get<int>() >= 1 &&
                   f.get<int>() <= clip.totalFrames()) {
          clip.gotoAndStop(f.get<int>());
        } else {
          fail(file, where, "frame must be a frame number of the clip or a label");
        }
      }
      if (flag(j, "playing", clip.playing(), file, where))
        clip.play();
      else
        clip.stop();
    } else if (j.contains("frame") || j.contains("playing")) {
      fail(file, where, "only a clip has frames");
    }
  }

  std::unique_ptr<DisplayObject> buildPrefab(const json& j, const std::string& parentPath) {
    const std::string prefab = j["prefab"].get<std::string>();
    const std::string prefabFile = "prefabs/" + prefab + ".json";
    if (std::find(prefabs.begin(), prefabs.end(), prefab) != prefabs.end()) {
      fail(file, parentPath, "prefab " + prefab + " contains itself");
    }
    const json body = readJson(dir / prefabFile, prefabFile);
    Builder inner{dir, drawings, texts, prefabFile, prefabs, depth};
    inner.prefabs.push_back(prefab);
    auto o = inner.build(body, "");
    resolveMasks(*o, body, *o, prefabFile, "");
    // The use may rename the prefab's root and lay its own values over it.
    const std::string name = j.value("name", o->name());
    const std::string where = parentPath.empty() ? name : parentPath + "." + name;
    for (const auto& [key, value] : j.items()) {
      if (key == "children" || key == "frames" || key == "labels" || key == "kind" ||
          key == "mask" || !kKeys.count(key)) {
        if (key != "prefab") fail(file, where, "a prefab's use cannot set \"" + key + "\"");
      }
    }
    o->setName(name);
    applyProps(*o, j, where);
    // Values for objects inside the prefab, by dotted path: {"Face.Expression": {"frame": 3}}.
    if (j.contains("overrides")) {
      if (!j["overrides"].is_object()) fail(file, where, "overrides must map paths to values");
      for (const auto& [path, values] : j["overrides"].items()) {
        DisplayObject* inner = findPath(*o, path);
        if (!inner) fail(file, where, "the prefab has no object " + path);
        if (!values.is_object()) fail(file, where + "." + path, "overrides must be objects");
        for (const auto& [key, value] : values.items()) {
          if (!kOverridable.count(key))
            fail(file, where + "." + path, "cannot override \"" + key + "\"");
        }
        applyProps(*inner, values, where + "." + path);
        if (values.contains("name")) {
          if (!values["name"].is_string() || values["name"].get<std::string>().empty()) {
            fail(file, where + "." + path, "a name must be a word");
          }
          inner->setName(values["name"].get<std::string>());
        }
      }
    }
    return o;
  }
};

}  // namespace

std::unique_ptr<DisplayObject> SceneLoader::parse(const std::string& text,
                                                  const std::string& file) const {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    fail(file, "", e.what());
  }
  return build(j, file);
}

std::unique_ptr<DisplayObject> SceneLoader::build(const nlohmann::json& j,
                                                  const std::string& file) const {
  Builder b{dir_, drawings_, texts_, file, {}};
  auto root = b.build(j, "");
  resolveMasks(*root, j, *root, file, "");
  return root;
}

namespace {

// Every object of that name below `root`, depth first, topmost first.
void collect(DisplayObject& root, std::string_view name, std::vector<DisplayObject*>& out) {
  for (size_t i = root.childCount(); i-- > 0;) {
    DisplayObject& c = root.childAt(i);
    if (c.name() == name) out.push_back(&c);
    collect(c, name, out);
  }
}

}  // namespace

DisplayObject* findPath(DisplayObject& root, std::string_view path) {
  if (path.empty()) return &root;
  const size_t dot = path.find('.');
  const std::string_view name = path.substr(0, dot);
  const std::string_view rest =
      dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  // The first match whose inside holds the rest of the path: two figures may both have a `Face`.
  std::vector<DisplayObject*> matches;
  collect(root, name, matches);
  for (DisplayObject* m : matches) {
    if (DisplayObject* found = findPath(*m, rest)) return found;
  }
  return nullptr;
}

DisplayObject& require(DisplayObject& root, std::string_view path, std::string_view scene) {
  DisplayObject* o = findPath(root, path);
  if (!o) throw AssetError("scene " + std::string(scene) + ": has no object " + std::string(path));
  return *o;
}

Clip& requireClip(DisplayObject& root, std::string_view path, std::string_view scene) {
  DisplayObject& o = require(root, path, scene);
  if (o.kind() != Kind::Clip) {
    throw AssetError("scene " + std::string(scene) + ": object " + std::string(path) +
                     " is not a clip");
  }
  return static_cast<Clip&>(o);
}

TextObject& requireText(DisplayObject& root, std::string_view path, std::string_view scene) {
  DisplayObject& o = require(root, path, scene);
  if (o.kind() != Kind::Text) {
    throw AssetError("scene " + std::string(scene) + ": object " + std::string(path) +
                     " is not a text");
  }
  return static_cast<TextObject&>(o);
}

}  // namespace md
