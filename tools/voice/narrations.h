#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace md::tools {

// One text to speak and the asset its recording becomes.
struct Narration {
  std::string asset;
  std::string text;
};

// A narrations file that cannot be used; the message names the file and the entry.
class NarrationsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a JSON object of asset name -> printed text. Names must be plain file names (letters,
// digits, underscores) and texts must have something to say.
std::vector<Narration> readNarrations(const std::filesystem::path& file);

// The words a listener hears in `text`: its runs of letters, digits and inner apostrophes.
std::size_t spokenWords(const std::string& text);

}  // namespace md::tools
