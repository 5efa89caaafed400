/*
 * Draws a cloth pattern as one string of SVG elements by stepping simple shapes over a rectangle.
 * The entry point widens the table's pattern area by a margin, packs it with the colours and scale
 * into a Cloth, and hands that to the painter whose map key equals the design's pattern. Painters
 * keep nothing between calls, so equal input gives equal text. The painter map is also what the
 * two name queries read, so a new entry there makes a pattern known to them and drawable at once.
 */
#include "patterns.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "svg_text.h"

namespace md::shirts {
namespace {

// What every pattern is drawn from: the area to cover (with a margin, so that nothing ends
// inside the shirt), the colours and the scale.
struct Cloth {
  // Left, top, right and bottom edges, with the margin already added.
  double x0, y0, x1, y1;
  std::string ink, accent, inkLine;
  // Multiplies sizes, steps and line widths alike, so a larger value gives a coarser pattern with
  // the same proportions.
  double s;
  // A position on the shirt rather than a size, so it is not multiplied by the scale.
  double chestY;
};

std::string rect(double x, double y, double w, double h, const std::string& fill,
                 const std::string& extra = "") {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" fill=\"" + fill + "\"" + extra + "/>";
}

std::string circle(double x, double y, double r, const std::string& paint) {
  return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" " + paint + "/>";
}

std::string strokePath(const std::string& d, const std::string& colour, double width) {
  return "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
         num(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
}

// Each row of a lattice: its index and y; odd rows may be shifted by half a step.
void rows(const Cloth& c, double step, const std::function<void(int, double)>& row) {
  // Counting starts at 0 on the top edge, so the first row is unshifted. The step must be above
  // zero, or y would not advance and the loop would not end.
  int i = 0;
  for (double y = c.y0; y <= c.y1; y += step) row(i++, y);
}

std::string stripes(const Cloth& c) {
  std::string out;
  rows(c, 24 * c.s, [&](int, double y) { out += rect(c.x0, y, c.x1 - c.x0, 11 * c.s, c.ink); });
  return out;
}

std::string verticalStripes(const Cloth& c) {
  std::string out;
  // Stripes are 9 wide in steps of 22, which leaves 13 of bare cloth between them at scale 1.
  for (double x = c.x0; x <= c.x1; x += 22 * c.s) out += rect(x, c.y0, 9 * c.s, c.y1 - c.y0, c.ink);
  return out;
}

std::string diagonal(const Cloth& c) {
  // The stripes turn about the drawing's origin, so they must reach beyond the corners of the box.
  // While the origin lies inside the box, no corner is farther off than 1.42 times the longer
  // side, which 1.5 covers.
  const double reach = std::max(c.x1 - c.x0, c.y1 - c.y0) * 1.5;
  std::string out = "<g transform=\"rotate(-35)\">";
  for (double y = -reach; y <= reach; y += 26 * c.s) {
    out += rect(-reach, y, 2 * reach, 12 * c.s, c.ink);
  }
  return out + "</g>";
}

std::string dots(const Cloth& c) {
  std::string out;
  const double step = 22 * c.s;
  // Rows 0.87 of a step apart, with odd rows shifted by half a step, put neighbours at nearly
  // equal distances. At scale 1 that is 11 across and 19.14 down, about 22.1 along the slant,
  // against 22 within the row.
  rows(c, step * 0.87, [&](int i, double y) {
    for (double x = c.x0 + (i % 2) * step / 2; x <= c.x1; x += step) {
      out += circle(x, y, 5.5 * c.s, "fill=\"" + c.ink + "\"");
    }
  });
  return out;
}

std::string checks(const Cloth& c) {
  // Gingham: see-through bands each way, darker where they cross. Each band is see-through on
  // its own (no translucent group), so the crossings show.
  std::string out = "<g fill-opacity=\"0.45\">";
  // Bands take half the step, so cloth and colour are equally wide. One layer covers 0.45 of the
  // cloth; two cover 1 - 0.55 * 0.55, about 0.70, which is the darker crossing.
  const double step = 24 * c.s, band = 12 * c.s;
  for (double y = c.y0; y <= c.y1; y += step) out += rect(c.x0, y, c.x1 - c.x0, band, c.ink);
  for (double x = c.x0; x <= c.x1; x += step) out += rect(x, c.y0, band, c.y1 - c.y0, c.ink);
  return out + "</g>";
}

std::string waves(const Cloth& c) {
  std::string out;
  const double length = 30 * c.s, height = 5 * c.s;
  rows(c, 22 * c.s, [&](int, double y) {
    std::string d = "M" + num(c.x0) + " " + num(y);
    for (double x = c.x0; x <= c.x1; x += length) {
      // A quadratic curve rises to half the height of its control point, so the control sits at
      // twice the wanted height to give a crest of 5 at scale 1. The t that follows mirrors that
      // control point and makes the trough. Together they advance by one length, in step with x.
      d += " q" + num(length / 4) + " " + num(-2 * height) + " " + num(length / 2) + " 0";
      d += " t" + num(length / 2) + " 0";
    }
    out += strokePath(d, c.ink, 6 * c.s);
  });
  return out;
}

std::string zigzag(const Cloth& c) {
  std::string out;
  const double length = 20 * c.s, height = 7 * c.s;
  rows(c, 24 * c.s, [&](int, double y) {
    std::string d = "M" + num(c.x0) + " " + num(y);
    for (double x = c.x0; x <= c.x1; x += length) {
      // Up by the height and down again, so the pen is back on the row's line after each tooth.
      d += " l" + num(length / 2) + " " + num(-height) + " l" + num(length / 2) + " " + num(height);
    }
    out += strokePath(d, c.ink, 6 * c.s);
  });
  return out;
}

// The same scatter every time: a small fixed generator, not the clock.
struct Scatter {
  unsigned state = 12345;
  double next() {
    // Unsigned arithmetic wraps on overflow, which this generator relies on; a signed type would
    // make it undefined.
    state = state * 1103515245u + 12345u;
    // The lowest 8 bits are dropped because they repeat quickly in this kind of generator. The
    // next 16 bits give a value from 0 to 1, both ends included.
    return ((state >> 8) & 0xffff) / 65535.0;
  }
};

std::string confetti(const Cloth& c) {
  std::string out;
  // Created anew on each call, so a pattern does not depend on which shirts were drawn before it.
  Scatter r;
  const double step = 20 * c.s;
  int n = 0;
  rows(c, step, [&](int i, double y) {
    for (double x = c.x0 + (i % 2) * step / 2; x <= c.x1; x += step) {
      // Moves a piece by up to a quarter of a step each way, 5 units at scale 1. Each piece takes
      // three numbers in the order x, y, angle; an added or reordered draw changes the whole
      // scatter.
      const double px = x + (r.next() - 0.5) * step * 0.5, py = y + (r.next() - 0.5) * step * 0.5;
      const std::string& colour = (n++ % 2) ? c.accent : c.ink;
      // The piece is drawn around 0,0 and turned before it is moved, so it spins about its own
      // centre.
      out += "<rect x=\"" + num(-5 * c.s) + "\" y=\"" + num(-2 * c.s) + "\" width=\"" +
             num(10 * c.s) + "\" height=\"" + num(4 * c.s) + "\" rx=\"" + num(2 * c.s) +
             "\" fill=\"" + colour + "\" transform=\"translate(" + num(px) + " " + num(py) +
             ") rotate(" + num(std::round(r.next() * 180)) + ")\"/>";
    }
  });
  return out;
}

std::string diamonds(const Cloth& c) {
  std::string out;
  // w and h are half sizes: a diamond is 18 by 24 at scale 1. Rows are 19.5 apart, less than that
  // height, and the half-step shift lets them interlock without touching.
  const double step = 26 * c.s, w = 9 * c.s, h = 12 * c.s;
  rows(c, step * 0.75, [&](int i, double y) {
    for (double x = c.x0 + (i % 2) * step / 2; x <= c.x1; x += step) {
      out += "<path d=\"M" + num(x) + " " + num(y - h) + " L" + num(x + w) + " " + num(y) + " L" +
             num(x) + " " + num(y + h) + " L" + num(x - w) + " " + num(y) + " Z\" fill=\"" +
             (i % 2 ? c.accent : c.ink) + "\"/>";
    }
  });
  return out;
}

std::string triangles(const Cloth& c) {
  // Rows of bunting: a string with flags hanging from it.
  std::string out;
  // A flag is 15 wide at scale 1: the step of 18 less 1.5 at either side. The count n runs on from
  // row to row, so colours need not start afresh on a new string.
  const double step = 18 * c.s, h = 15 * c.s;
  int n = 0;
  rows(c, 30 * c.s, [&](int, double y) {
    out += strokePath("M" + num(c.x0) + " " + num(y) + " H" + num(c.x1), c.inkLine, 2 * c.s);
    for (double x = c.x0; x <= c.x1; x += step) {
      out += "<path d=\"M" + num(x + 1.5 * c.s) + " " + num(y) + " L" + num(x + step - 1.5 * c.s) +
             " " + num(y) + " L" + num(x + step / 2) + " " + num(y + h) + " Z\" fill=\"" +
             (n++ % 2 ? c.accent : c.ink) + "\" stroke-linejoin=\"round\"/>";
    }
  });
  return out;
}

std::string rings(const Cloth& c) {
  std::string out;
  const double step = 26 * c.s;
  rows(c, step * 0.87, [&](int i, double y) {
    for (double x = c.x0 + (i % 2) * step / 2; x <= c.x1; x += step) {
      out +=
          circle(x, y, 7 * c.s,
                 "fill=\"none\" stroke=\"" + c.ink + "\" stroke-width=\"" + num(3.5 * c.s) + "\"");
    }
  });
  return out;
}

std::string scales(const Cloth& c) {
  std::string out;
  const double w = 20 * c.s;
  // The arcs bulge downwards from the row's line by half their width. Rows are that same distance
  // apart, so the lowest point of an arc lands where two arcs of the shifted next row meet.
  rows(c, w * 0.5, [&](int i, double y) {
    std::string d;
    for (double x = c.x0 + (i % 2) * w / 2; x <= c.x1; x += w) {
      d += "M" + num(x - w / 2) + " " + num(y) + " a" + num(w / 2) + " " + num(w / 2) + " 0 0 0 " +
           num(w) + " 0 ";
    }
    out += strokePath(d, c.ink, 3.5 * c.s);
  });
  return out;
}

std::string plaid(const Cloth& c) {
  std::string out = "<g fill-opacity=\"0.4\">";
  const double step = 36 * c.s, band = 14 * c.s;
  for (double y = c.y0; y <= c.y1; y += step) out += rect(c.x0, y, c.x1 - c.x0, band, c.ink);
  for (double x = c.x0; x <= c.x1; x += step) out += rect(x, c.y0, band, c.y1 - c.y0, c.ink);
  out += "</g>";
  // Starting half a band in puts the thin accent line on the middle of the broad band: 7 from its
  // edge at scale 1, drawn from 5.75 to 8.25. These lines lie outside the translucent group and
  // are solid.
  for (double y = c.y0 + band / 2; y <= c.y1; y += step) {
    out += rect(c.x0, y - 1.25 * c.s, c.x1 - c.x0, 2.5 * c.s, c.accent);
  }
  for (double x = c.x0 + band / 2; x <= c.x1; x += step) {
    out += rect(x - 1.25 * c.s, c.y0, 2.5 * c.s, c.y1 - c.y0, c.accent);
  }
  return out;
}

std::string band(const Cloth& c) {
  // One broad band across the chest, with a thin line either side.
  const double half = 13 * c.s, gap = 5 * c.s, line = 4 * c.s;
  // At scale 1 the band covers 13 above to 13 below the chest line, and the thin lines cover 18 to
  // 22 on either side.
  return rect(c.x0, c.chestY - half, c.x1 - c.x0, 2 * half, c.ink) +
         rect(c.x0, c.chestY - half - gap - line, c.x1 - c.x0, line, c.accent) +
         rect(c.x0, c.chestY + half + gap, c.x1 - c.x0, line, c.accent);
}

// Built on first use and kept for the whole run. The keys are the names a design's pattern is
// compared with, and they may differ from the function's name, as with bunting.
const std::map<std::string, std::string (*)(const Cloth&)>& painters() {
  static const std::map<std::string, std::string (*)(const Cloth&)> all = {
      {"stripes", stripes},   {"vertical-stripes", verticalStripes},
      {"diagonal", diagonal}, {"dots", dots},
      {"checks", checks},     {"waves", waves},
      {"zigzag", zigzag},     {"confetti", confetti},
      {"diamonds", diamonds}, {"bunting", triangles},
      {"rings", rings},       {"scales", scales},
      {"plaid", plaid},       {"band", band}};
  return all;
}

}  // namespace

// The names come out in alphabetical order, because the map is sorted by key.
const std::vector<std::string>& repeatingPatterns() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, painter] : painters()) n.push_back(name);
    return n;
  }();
  return names;
}

bool isRepeatingPattern(const std::string& kind) { return painters().count(kind) != 0; }

std::string repeatingPattern(const DesignTable& table, const Design& design, double scale) {
  const auto it = painters().find(design.pattern);
  // An unknown name gives an empty string, not an error; makeShirt asks isRepeatingPattern first.
  if (it == painters().end()) return {};
  // The margin grows with the scale because the shifts do: at scale 1 odd rows start up to 13
  // inside the left edge, well within 30.
  const double margin = 30 * scale;
  // The values must follow the order of Cloth's fields; two swapped numbers would still compile.
  const Cloth cloth{table.area.x - margin,
                    table.area.y - margin,
                    table.area.x + table.area.width + margin,
                    table.area.y + table.area.height + margin,
                    toHex(design.ink),
                    toHex(design.accent),
                    toHex(outlineOf(design.ink)),
                    scale,
                    table.chestY};
  return it->second(cloth);
}

}  // namespace md::shirts
