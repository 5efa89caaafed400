#include "shirt_maker.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "motif.h"
#include "patterns.h"
#include "svg_text.h"

namespace md::shirts {

ShirtTemplate loadTemplate(const DesignTable& table) {
  const std::filesystem::path path = table.folder / table.templateFile;
  ShirtTemplate t{path.string(), readText(path), {}};
  t.viewBox = viewBoxOf(t.svg, t.file);
  // Mirrored shirts are reflected about x = 0 and must stay inside the same box.
  if (std::abs(t.viewBox.x + t.viewBox.width / 2) > 1e-9) {
    throw ShirtError(t.file + ": the viewBox must be centred on x = 0");
  }
  for (const char* name : {"{{fill}}", "{{outline}}", "{{pattern}}", "{{mirror}}"}) {
    if (t.svg.find(name) == std::string::npos) {
      throw ShirtError(t.file + ": has no placeholder " + name);
    }
  }
  return t;
}

const std::vector<ShirtSet>& shirtSets() {
  // The token is drawn at less than half the page's size: its patterns are drawn larger so
  // that they still read as stripes or dots rather than a blur.
  static const std::vector<ShirtSet> sets = {
      {"page", 1, false, 1.0, 1.0, 4},
      {"board", 1, false, 1.5, 1.3, 5},
      {"board", 1 + kShirtCount, true, 1.5, 1.3, 5},
  };
  return sets;
}

std::string makeShirt(const ShirtTemplate& shirt, const DesignTable& table, const Design& design,
                      const ShirtSet& set) {
  const std::string pattern = isRepeatingPattern(design.pattern)
                                  ? repeatingPattern(table, design, set.patternScale)
                                  : placedMotif(table, design, set.motifScale);
  const Rgb outline = outlineOf(design.fill);
  const Rgb shade{(design.fill.r + outline.r) / 2, (design.fill.g + outline.g) / 2,
                  (design.fill.b + outline.b) / 2};
  return fillPlaceholders(shirt.svg,
                          {{"fill", toHex(design.fill)},
                           {"outline", toHex(outline)},
                           {"shade", toHex(shade)},
                           {"pattern", pattern},
                           {"stroke", num(set.outlineWidth)},
                           {"mirror", set.mirrored ? "scale(-1 1)" : "scale(1 1)"}},
                          shirt.file);
}

std::filesystem::path shirtFile(const ShirtSet& set, int designIndex) {
  char name[32];
  std::snprintf(name, sizeof name, "shirt%02d.svg", set.firstNumber + designIndex);
  return std::filesystem::path("kit") / "shirts" / set.folder / name;
}

std::vector<std::filesystem::path> writeShirts(const std::filesystem::path& templateDir,
                                               const std::filesystem::path& artDir) {
  const DesignTable table = loadDesignTable(templateDir);
  const ShirtTemplate shirt = loadTemplate(table);
  std::vector<std::filesystem::path> written;
  for (const ShirtSet& set : shirtSets()) {
    for (size_t i = 0; i < table.designs.size(); ++i) {
      const std::filesystem::path out = artDir / shirtFile(set, static_cast<int>(i));
      const std::string svg = makeShirt(shirt, table, table.designs[i], set);
      std::error_code ec;
      std::filesystem::create_directories(out.parent_path(), ec);
      std::ofstream file(out, std::ios::binary | std::ios::trunc);
      if (!file || !(file << svg) || !file.flush()) {
        throw ShirtError(out.string() + ": cannot be written");
      }
      written.push_back(out);
    }
  }
  return written;
}

}  // namespace md::shirts
