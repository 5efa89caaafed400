/*
 * Loads the narration texts from a JSON file and finds them by sound asset name. load() checks
 * every entry before it makes a StoryTexts, so one bad entry rejects the whole file and a loaded
 * text is not blank.
 */
#include "assets/story_texts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/common/errors.h"

namespace md {
namespace {

// True for an empty text too. The unsigned char matters: isspace is undefined for the negative
// values a plain char may have in UTF-8 text.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

StoryTexts::StoryTexts(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}

StoryTexts StoryTexts::load(const std::filesystem::path& file) {
  const std::string where = "story texts " + file.string();
  std::ifstream in(file);
  if (!in) throw AssetError(where + ": cannot be read");
  std::map<std::string, std::string> texts;
  try {
    // JSON lets a name come twice and keeps the last: here that would drop a text unseen.
    std::set<std::string> names;
    const nlohmann::json::parser_callback_t once =
        [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          // Depth 1 holds the names of the outermost object; a name repeated deeper down is not
          // counted.
          if (depth == 1 && event == nlohmann::json::parse_event_t::key &&
              !names.insert(parsed.get<std::string>()).second) {
            throw AssetError(where + ": " + parsed.get<std::string>() + " is given twice");
          }
          return true;
        };
    const auto json = nlohmann::json::parse(in, once);
    if (!json.is_object())
      throw AssetError(where + ": must hold one object of texts by asset name");
    for (const auto& [name, value] : json.items()) {
      if (!value.is_string() || blank(value.get_ref<const std::string&>())) {
        throw AssetError(where + ": " + name + " needs a text, not " + value.dump());
      }
      texts.emplace(name, value.get<std::string>());
    }
  } catch (const nlohmann::json::exception& e) {
    // Malformed JSON, an empty file included, arrives here and leaves as an AssetError naming the
    // file.
    throw AssetError(where + ": " + e.what());
  }
  return StoryTexts(std::move(texts));
}

std::optional<std::string> StoryTexts::find(std::string_view asset) const {
  const auto it = texts_.find(std::string(asset));
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

}  // namespace md
