#include "narrations.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace md::tools {
namespace {

bool plainName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

}  // namespace

std::vector<Narration> readNarrations(const std::filesystem::path& file) {
  const std::string where = "narrations " + file.string();
  std::ifstream in(file);
  if (!in) throw NarrationsError(where + ": cannot be read");
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw NarrationsError(where + ": " + e.what());
  }
  if (!json.is_object()) throw NarrationsError(where + ": not an object of name -> text");

  std::vector<Narration> list;
  for (const auto& [asset, text] : json.items()) {
    if (!plainName(asset)) {
      throw NarrationsError(where + ": \"" + asset + "\" is not a plain asset name");
    }
    if (!text.is_string())
      throw NarrationsError(where + ": " + asset + ": the text is not a string");
    const auto& said = text.get_ref<const std::string&>();
    if (said.find_first_not_of(" \t\r\n") == std::string::npos) {
      throw NarrationsError(where + ": " + asset + ": the text is empty");
    }
    list.push_back({asset, said});
  }
  return list;
}

std::size_t spokenWords(const std::string& text) {
  std::size_t words = 0;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = text[i];
    const bool letter = std::isalnum(c) || c >= 0x80;
    // "Let's" is one word: an apostrophe between letters keeps the word going.
    const bool inner = c == '\'' && inWord && i + 1 < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[i + 1])) != 0);
    if (letter && !inWord) ++words;
    inWord = letter || inner;
  }
  return words;
}

}  // namespace md::tools
