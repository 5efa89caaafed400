#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace md {

// The printed text of every narration, by its sound asset's name: what a page shows and what
// the voice reads. A JSON file holding one object, {"Nar_Page100A": "Can you lift it?", ...}.
class StoryTexts {
 public:
  StoryTexts() = default;
  explicit StoryTexts(std::map<std::string, std::string> texts);
  // Throws AssetError naming the file when it is missing or malformed, when a name is given
  // twice, or when a value is not a string with something in it.
  static StoryTexts load(const std::filesystem::path& file);

  std::optional<std::string> find(std::string_view asset) const;
  const std::map<std::string, std::string>& all() const { return texts_; }

 private:
  std::map<std::string, std::string> texts_;
};

}  // namespace md
