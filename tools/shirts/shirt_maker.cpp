/*
 * Turns the design table and one template drawing into SVG files. writeShirts loads both, then
 * goes through the plain sets and the showcases, making and writing a drawing per design.
 * makeShirt fills the template with a design's colours and pattern; makeShowcase calls it too,
 * then moves the result into a drawing with its own box and background. Sets and showcases are
 * fixed lists, and a ShirtError ends the run where it occurs.
 */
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
  // The full path is kept because later errors about the template name it.
  ShirtTemplate t{path.string(), readText(path), {}};
  t.viewBox = viewBoxOf(t.svg, t.file);
  // Mirrored shirts are reflected about x = 0 and must stay inside the same box.
  if (std::abs(t.viewBox.x + t.viewBox.width / 2) > 1e-9) {
    throw ShirtError(t.file + ": the viewBox must be centred on x = 0");
  }
  // Checked here because fillPlaceholders ignores values the text never asks for: a template
  // without {{pattern}} would otherwise give plain shirts and no error. {{shade}} and {{stroke}}
  // are optional and so not checked.
  for (const char* name : {"{{fill}}", "{{outline}}", "{{pattern}}", "{{mirror}}"}) {
    if (t.svg.find(name) == std::string::npos) {
      throw ShirtError(t.file + ": has no placeholder " + name);
    }
  }
  return t;
}

// The two board sets share a folder, so the mirrored one starts numbering after kShirtCount. That
// keeps the files apart as long as the table has no more designs than that.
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
  // A name known to the painters is drawn by rule; any other is taken as a motif. The two kinds
  // have separate scales.
  const std::string pattern = isRepeatingPattern(design.pattern)
                                  ? repeatingPattern(table, design, set.patternScale)
                                  : placedMotif(table, design, set.motifScale);
  const Rgb outline = outlineOf(design.fill);
  // Halfway between cloth and outline, channel by channel: 200 and 100 give 150.
  const Rgb shade{(design.fill.r + outline.r) / 2, (design.fill.g + outline.g) / 2,
                  (design.fill.b + outline.b) / 2};
  // The keys are written without braces. Unmirrored shirts still need a value for {{mirror}}, so
  // they get a transform that changes nothing.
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
  // The index counts from 0 and the set supplies the offset: index 0 in a set starting at 31 gives
  // shirt31.svg.
  std::snprintf(name, sizeof name, "shirt%02d.svg", set.firstNumber + designIndex);
  return std::filesystem::path("kit") / "shirts" / set.folder / name;
}

namespace {

// A warm light behind the revealed shirt, and a few twinkles around it in the corners the shirt
// leaves free.
std::string presentGlow() {
  // The gradient is a unit circle stretched to the size of the ellipse and fades to nothing at its
  // rim, so no edge shows. The raw strings need their svg delimiter because the text itself
  // contains a bracket followed by a quote.
  std::string svg =
      R"svg(<defs><radialGradient id="present-glow" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse")svg"
      R"svg( gradientTransform="scale(200 150)">)svg"
      R"svg(<stop offset="0" stop-color="#fff6cf" stop-opacity="0.95"/>)svg"
      R"svg(<stop offset="0.55" stop-color="#ffe69a" stop-opacity="0.55"/>)svg"
      R"svg(<stop offset="1" stop-color="#ffd76e" stop-opacity="0"/>)svg"
      R"svg(</radialGradient></defs>)svg"
      R"svg(<ellipse cx="0" cy="0" rx="200" ry="150" fill="url(#present-glow)"/>)svg";
  struct Twinkle {
    double x, y, r;
  };
  // Centre and tip length of each twinkle. Centre plus tip has to stay inside the present's box of
  // 200 by 150 either way from the middle, as 186 + 11 = 197 does.
  for (const Twinkle t : {Twinkle{-176, -118, 16}, Twinkle{178, -112, 13}, Twinkle{-184, 34, 10},
                          Twinkle{186, 28, 11}, Twinkle{-146, 124, 12}, Twinkle{150, 126, 15},
                          Twinkle{0, -132, 10}}) {
    // Distance of the curves' control points from the centre on both axes, 2.8 for a tip length of
    // 10. A smaller share gives thinner points.
    const double w = t.r * 0.28;
    svg +=
        "<path transform=\"translate(" + num(t.x) + " " + num(t.y) + ")\" d=\"M0 " + num(-t.r) +
        " Q" + num(w) + " " + num(-w) + " " + num(t.r) + " 0 Q" + num(w) + " " + num(w) + " 0 " +
        num(t.r) + " Q" + num(-w) + " " + num(w) + " " + num(-t.r) + " 0 Q" + num(-w) + " " +
        num(-w) + " 0 " + num(-t.r) +
        " Z\" fill=\"#ffd84a\" stroke=\"#e7a93a\" stroke-width=\"2\" stroke-linejoin=\"round\"/>";
  }
  return svg;
}

// A cream card with a lighter panel that the shirt lies on.
std::string pickerCard() {
  // Half the card plus half its stroke is 45 + 1.5 = 46.5, just inside the picker's box, which
  // ends at 47.
  return R"svg(<rect x="-45" y="-45" width="90" height="90" rx="17" fill="#fff0d4" stroke="#d59a55")svg"
         R"svg( stroke-width="3"/>)svg"
         R"svg(<rect x="-38.5" y="-38.5" width="77" height="77" rx="12" fill="#fff8ea"/>)svg";
}

}  // namespace

const std::vector<ShirtShowcase>& showcases() {
  // The present's shirt is nearly twice the page's: its outline is drawn thinner to stay in
  // step. The card's shirt is about half the board token's and is drawn like the token's.
  static const std::vector<ShirtShowcase> list = [] {
    // The scale enlarges or shrinks strokes as well: a {{stroke}} of 3 at 1.8 shows as 5.4, and
    // the card's 6 at 0.46 as 2.76.
    const ShirtSet presentShirt{"present", 1, false, 1.0, 1.0, 3};
    const ShirtSet cardShirt{"picker", 1, false, 1.5, 1.3, 6};
    std::vector<ShirtShowcase> l;
    l.push_back(
        {"present", "shirt", presentShirt, 1.8, 0, 0, {-200, -150, 400, 300}, presentGlow()});
    l.push_back({"picker", "picker", cardShirt, 0.46, 0, 1, {-47, -47, 94, 94}, pickerCard()});
    return l;
  }();
  return list;
}

std::string makeShowcase(const ShirtTemplate& shirt, const DesignTable& table, const Design& design,
                         const ShirtShowcase& showcase) {
  // A complete drawing comes back, but only what lies inside its root element is used below; the
  // template's own box and root attributes are dropped.
  const std::string drawn = makeShirt(shirt, table, design, showcase.shirt);
  const Box& b = showcase.viewBox;
  // The xlink prefix is declared here because the root tag that could have declared it is cut
  // away. SVG paints in document order, so the background must come before the shirt. The shift
  // stands before the scale and is therefore in the showcase's units: a shirtY of 1 moves by 1,
  // not 0.46.
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")svg"
         " viewBox=\"" +
         num(b.x) + " " + num(b.y) + " " + num(b.width) + " " + num(b.height) + "\">\n" +
         showcase.behind + "\n<g transform=\"translate(" + num(showcase.shirtX) + " " +
         num(showcase.shirtY) + ") scale(" + num(showcase.scale) + ")\">" +
         innerContent(drawn, shirt.file) + "</g>\n</svg>\n";
}

std::filesystem::path showcaseFile(const ShirtShowcase& showcase, int designIndex) {
  char name[64];
  // Numbered from the index alone, so index 6 gives picker07.svg; the firstNumber of the
  // showcase's shirt plays no part.
  std::snprintf(name, sizeof name, "%s%02d.svg", showcase.stem.c_str(), designIndex + 1);
  return std::filesystem::path("kit") / "shirts" / showcase.folder / name;
}

std::vector<std::filesystem::path> writeShirts(const std::filesystem::path& templateDir,
                                               const std::filesystem::path& artDir) {
  // Both are loaded before anything is written, so an error here leaves the output folder
  // untouched. An error later on leaves the files already written in place.
  const DesignTable table = loadDesignTable(templateDir);
  const ShirtTemplate shirt = loadTemplate(table);
  std::vector<std::filesystem::path> written;
  const auto write = [&](const std::filesystem::path& out, const std::string& svg) {
    // A folder that cannot be created does not throw here; the failure shows when the file cannot
    // be opened, and is reported with its path.
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // Flushing pushes buffered text out while the result can still be tested; an error on closing
    // in the destructor would go unnoticed.
    if (!file || !(file << svg) || !file.flush()) {
      throw ShirtError(out.string() + ": cannot be written");
    }
    written.push_back(out);
  };
  // Files are returned in the order written: sets first, then showcases, designs in table order.
  // Thirty designs give 3 * 30 + 2 * 30 = 150 files.
  for (const ShirtSet& set : shirtSets()) {
    for (size_t i = 0; i < table.designs.size(); ++i) {
      write(artDir / shirtFile(set, static_cast<int>(i)),
            makeShirt(shirt, table, table.designs[i], set));
    }
  }
  for (const ShirtShowcase& showcase : showcases()) {
    for (size_t i = 0; i < table.designs.size(); ++i) {
      write(artDir / showcaseFile(showcase, static_cast<int>(i)),
            makeShowcase(shirt, table, table.designs[i], showcase));
    }
  }
  return written;
}

}  // namespace md::shirts
