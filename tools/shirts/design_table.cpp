/*
 * Loads designs.json into a DesignTable and refuses it at the first thing that is wrong. Reader
 * holds the file's name and the typed getters; they check a value before converting it and throw a
 * ShirtError that starts with that name. loadDesignTable() first takes the placement values of the
 * template, then the shirts one by one in list order, so a shirt's position in the file is its
 * position in designs.
 */
#include "design_table.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "patterns.h"

namespace md::shirts {
namespace {

using nlohmann::json;

struct Reader {
  std::string file;

  [[noreturn]] void fail(const std::string& why) const { throw ShirtError(file + ": " + why); }

  // The check has to come first, since operator[] on a const json object must not be given a key
  // that is absent. The result refers into j, so j has to outlive it. The where argument is put
  // before the complaint, as in "shirt 3: ", and is empty for members of the top level.
  const json& member(const json& j, const char* key, const std::string& where) const {
    if (!j.contains(key)) fail(where + "has no \"" + key + "\"");
    return j[key];
  }

  std::string text(const json& j, const char* key, const std::string& where) const {
    const json& v = member(j, key, where);
    if (!v.is_string() || v.get<std::string>().empty()) fail(where + key + " must be a name");
    return v.get<std::string>();
  }

  double number(const json& j, const char* key, const std::string& where) const {
    const json& v = member(j, key, where);
    if (!v.is_number()) fail(where + key + " must be a number");
    return v.get<double>();
  }

  Rgb colour(const json& j, const char* key, const std::string& where) const {
    const json& v = member(j, key, where);
    // A value that is no string and a string that is no colour both end up empty here and share
    // one message.
    const auto c = v.is_string() ? parseRgb(v.get<std::string>()) : std::nullopt;
    if (!c) fail(where + key + " must be a colour written #rrggbb");
    return *c;
  }

  Box box(const json& j, const char* key) const {
    const json& v = member(j, key, "");
    // The order matters: array and length are settled before elements are indexed, and their types
    // before the sizes are compared with zero. The position may be negative.
    if (!v.is_array() || v.size() != 4 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number() || !v[3].is_number() || v[2].get<double>() <= 0 ||
        v[3].get<double>() <= 0) {
      fail(std::string(key) + " must be [x, y, width, height] with a positive size");
    }
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
  }
};

}  // namespace

DesignTable loadDesignTable(const std::filesystem::path& templateDir) {
  const std::filesystem::path path = templateDir / "designs.json";
  Reader r{path.string()};
  std::ifstream in(path);
  if (!in) r.fail("cannot be read");
  json j;
  // Turns the parser's own exception into a ShirtError, so bad JSON is reported with the file's
  // name like other bad input.
  try {
    j = json::parse(in);
  } catch (const json::exception& e) {
    r.fail(std::string("is not JSON: ") + e.what());
  }
  if (!j.is_object()) r.fail("must be a JSON object");

  DesignTable t;
  t.folder = templateDir;
  t.templateFile = r.text(j, "template", "");
  t.motifFolder = r.text(j, "motifs", "");
  t.area = r.box(j, "area");
  const json& chest = r.member(j, "chest", "");
  if (!chest.is_array() || chest.size() != 2 || !chest[0].is_number() || !chest[1].is_number()) {
    r.fail("chest must be [x, y]");
  }
  t.chestX = chest[0].get<double>();
  t.chestY = chest[1].get<double>();
  t.motifSize = r.number(j, "motifSize", "");
  if (t.motifSize <= 0) r.fail("motifSize must be positive");

  const json& shirts = r.member(j, "shirts", "");
  if (!shirts.is_array()) r.fail("shirts must be a list");
  if (shirts.size() != kShirtCount) {
    r.fail("lists " + std::to_string(shirts.size()) + " shirts; Dorran has " +
           std::to_string(kShirtCount));
  }
  for (size_t i = 0; i < shirts.size(); ++i) {
    const json& s = shirts[i];
    // Counts from 1, so the first entry of the list is called shirt 1 in the messages.
    const std::string where = "shirt " + std::to_string(i + 1) + ": ";
    if (!s.is_object()) r.fail(where + "must be a JSON object");
    Design d;
    d.name = r.text(s, "name", where);
    d.fill = r.colour(s, "fill", where);
    d.ink = r.colour(s, "ink", where);
    // A missing accent falls back to the ink, but one that is present and malformed is still
    // refused.
    d.accent = s.contains("accent") ? r.colour(s, "accent", where) : d.ink;
    d.pattern = r.text(s, "pattern", where);
    // Looks for the drawing at the same path placedMotif() reads it from, so a misspelt pattern
    // name stops the load and is reported with its shirt.
    if (!isRepeatingPattern(d.pattern) &&
        !std::filesystem::exists(templateDir / t.motifFolder / (d.pattern + ".svg"))) {
      r.fail(where + "pattern " + d.pattern + " is neither a repeating pattern nor a drawing in " +
             (templateDir / t.motifFolder).string());
    }
    t.designs.push_back(d);
  }
  return t;
}

}  // namespace md::shirts
