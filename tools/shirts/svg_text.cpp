/*
 * Handles SVG as plain text, by searching strings rather than parsing XML. It formats numbers,
 * fills placeholders, reads files, and finds the root tag, on which both the box reading and the
 * cutting out of the content rest. No state is kept, and the caller passes the file name that
 * errors mention.
 */
#include "svg_text.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace md::shirts {

std::string num(double v) {
  // Keeps tiny negative results from printing as -0.
  if (std::abs(v) < 0.005) v = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  // Three decimals always include a point, so removing zeros cannot eat into the whole part: 100
  // goes from 100.000 to 100. and then to 100.
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string fillPlaceholders(const std::string& text,
                             const std::map<std::string, std::string>& values,
                             const std::string& file) {
  std::string out;
  size_t at = 0;
  while (true) {
    const size_t open = text.find("{{", at);
    if (open == std::string::npos) break;
    const size_t close = text.find("}}", open);
    if (close == std::string::npos) throw ShirtError(file + ": a {{ without its }}");
    const std::string name = text.substr(open + 2, close - open - 2);
    const auto it = values.find(name);
    if (it == values.end()) throw ShirtError(file + ": unknown placeholder {{" + name + "}}");
    // In a{{fill}}b the braces open at 1 and close at 7, and reading resumes at 9. Inserted values
    // are not searched again, so braces inside them stay as they are.
    out += text.substr(at, open - at);
    out += it->second;
    at = close + 2;
  }
  return out + text.substr(at);
}

namespace {

// The root element's start tag, from "<svg" to its ">".
std::pair<size_t, size_t> rootTag(const std::string& svg, const std::string& file) {
  const size_t open = svg.find("<svg");
  // The tag ends at the first > after its start, so the root's attribute values must not contain
  // one.
  const size_t close = open == std::string::npos ? open : svg.find('>', open);
  if (close == std::string::npos) throw ShirtError(file + ": has no <svg> element");
  return {open, close};
}

}  // namespace

Box viewBoxOf(const std::string& svg, const std::string& file) {
  const auto [open, close] = rootTag(svg, file);
  // Searching within the root tag alone keeps the viewBox of a nested element from being taken.
  const std::string tag = svg.substr(open, close - open);
  const size_t at = tag.find("viewBox=\"");
  if (at == std::string::npos) throw ShirtError(file + ": the <svg> element has no viewBox");
  // Skips the 9 characters of the attribute's name, equals sign and quote. The numbers must be
  // separated by white space; a comma stops the reading and leads to the error below.
  std::istringstream in(tag.substr(at + 9));
  Box b;
  in >> b.x >> b.y >> b.width >> b.height;
  if (!in || b.width <= 0 || b.height <= 0) {
    throw ShirtError(file + ": the viewBox must be four numbers with a positive size");
  }
  return b;
}

std::string innerContent(const std::string& svg, const std::string& file) {
  const size_t start = rootTag(svg, file).second + 1;
  // The last closing tag is the root's, so nested svg elements stay whole.
  const size_t end = svg.rfind("</svg>");
  if (end == std::string::npos || end < start) throw ShirtError(file + ": has no </svg>");
  return svg.substr(start, end - start);
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ShirtError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace md::shirts
