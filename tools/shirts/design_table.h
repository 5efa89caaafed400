#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "colour.h"

namespace md::shirts {

// Bad input: the message starts with the file it is about.
class ShirtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

// One shirt: its cloth, the colours of its pattern and the pattern's kind (a repeating cloth
// pattern, or the name of a motif drawing worn on the chest).
struct Design {
  std::string name;
  Rgb fill;
  Rgb ink;
  Rgb accent;
  std::string pattern;
};

// The template folder's table: which file is the shirt, where patterns and motifs go on it,
// and the thirty designs in shirt order.
struct DesignTable {
  std::filesystem::path folder;
  std::string templateFile;
  std::string motifFolder;
  Box area;  // where a repeating pattern is laid, in the template's units
  double chestX = 0, chestY = 0;
  double motifSize = 0;  // the motif's width and height at the page's scale
  std::vector<Design> designs;
};

constexpr int kShirtCount = 30;

// Reads TEMPLATE_DIR/designs.json. A pattern name that is not a repeating pattern must have a
// motif drawing in the motif folder.
DesignTable loadDesignTable(const std::filesystem::path& templateDir);

}  // namespace md::shirts
