#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "design_table.h"

namespace md::shirts {

// The shirt drawing that every design is poured into. It must hold {{fill}}, {{outline}},
// {{pattern}} (where the pattern goes, clipped to the shirt) and {{mirror}} (the transform of a
// group holding everything), and may hold {{shade}} (a cloth between the fill and the outline,
// for hems) and {{stroke}} (the width of outlines, wider where the shirt is seen small).
struct ShirtTemplate {
  std::string file;
  std::string svg;
  Box viewBox;
};

ShirtTemplate loadTemplate(const DesignTable& table);

// One folder of shirts: who wears them, how big their patterns are drawn and whether they are
// drawn for the mirrored board token.
struct ShirtSet {
  std::string folder;  // below kit/shirts/
  int firstNumber;     // of the file of the table's first design
  bool mirrored;
  double patternScale;  // of stripes, dots and the like
  double motifScale;    // of a motif on the chest
  double outlineWidth;  // in the template's units
};

// The story pages' Dorran (shirt01..30), the board token (shirt01..30) and the board token
// mirrored (shirt31..60).
const std::vector<ShirtSet>& shirtSets();

// The drawing of one design for one set. Mirrored shirts are the whole drawing reflected about
// x = 0: the token's own reflection turns them back, so every motif reads the right way round.
std::string makeShirt(const ShirtTemplate& shirt, const DesignTable& table, const Design& design,
                      const ShirtSet& set);

// The file of a design in a set, relative to the art folder: kit/shirts/board/shirt31.svg.
std::filesystem::path shirtFile(const ShirtSet& set, int designIndex);

// A shirt shown on something of its own: larger in the present box's reveal, small on a
// wardrobe picker card. The shirt is drawn as `shirt` says, then scaled about its origin and
// put at (shirtX, shirtY) over `behind`, in a drawing of its own box.
struct ShirtShowcase {
  std::string folder;  // below kit/shirts/
  std::string stem;    // of the file names: picker07.svg
  ShirtSet shirt;      // how the shirt itself is drawn; its folder and numbers are not used
  double scale;        // of the shirt on the template's units
  double shirtX, shirtY;
  Box viewBox;
  std::string behind;  // SVG elements under the shirt
};

// The present box's reveal (present/shirt01..30) and the wardrobe's picker cards
// (picker/picker01..30).
const std::vector<ShirtShowcase>& showcases();

std::string makeShowcase(const ShirtTemplate& shirt, const DesignTable& table, const Design& design,
                         const ShirtShowcase& showcase);

// The file of a design in a showcase, relative to the art folder: kit/shirts/picker/picker07.svg.
std::filesystem::path showcaseFile(const ShirtShowcase& showcase, int designIndex);

// Makes every shirt of every set and every showcase from the template folder and writes it below
// `artDir`. Returns the files written.
std::vector<std::filesystem::path> writeShirts(const std::filesystem::path& templateDir,
                                               const std::filesystem::path& artDir);

}  // namespace md::shirts
