/*
 * Turns a design's motif drawing into an SVG group placed on the chest of the shirt. The drawing's
 * placeholders are filled with the design's three colours and an outline shade derived from each,
 * then its content is wrapped in a transform.
 */
#include "motif.h"

#include <algorithm>

#include "svg_text.h"

namespace md::shirts {

std::string placedMotif(const DesignTable& table, const Design& design, double scale) {
  const std::filesystem::path path = table.folder / table.motifFolder / (design.pattern + ".svg");
  const std::string file = path.string();
  const std::string svg = readText(path);
  const Box box = viewBoxOf(svg, file);
  const std::string body = fillPlaceholders(innerContent(svg, file),
                                            {{"ink", toHex(design.ink)},
                                             {"ink-line", toHex(outlineOf(design.ink))},
                                             {"accent", toHex(design.accent)},
                                             {"accent-line", toHex(outlineOf(design.accent))},
                                             {"fill", toHex(design.fill)},
                                             {"fill-line", toHex(outlineOf(design.fill))}},
                                            file);
  // The longer side sets the scale, so the motif keeps its proportions: a motifSize of 40 at scale
  // 1 with an 80 by 50 box gives 0.5, a drawing of 40 by 25. SVG applies the transforms from right
  // to left: the box's centre moves to the origin, is scaled there, then moves to the chest point.
  const double k = table.motifSize * scale / std::max(box.width, box.height);
  return "<g transform=\"translate(" + num(table.chestX) + " " + num(table.chestY) + ") scale(" +
         num(k) + ") translate(" + num(-(box.x + box.width / 2)) + " " +
         num(-(box.y + box.height / 2)) + ")\">" + body + "</g>";
}

}  // namespace md::shirts
