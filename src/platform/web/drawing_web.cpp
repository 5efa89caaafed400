// Drawings in the web build: the browser parses and draws the SVG; only the box is read here.
#include <algorithm>
#include <cstdlib>
#include <regex>

#include "platform/common/errors.h"
#include "platform/scene/drawing.h"
#include "platform/web/web_page.h"

namespace md {
namespace {

// The value of one attribute of the root element, or nothing.
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
  const std::regex pattern("\\s" + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
  std::smatch m;
  if (!std::regex_search(tag, m, pattern)) return std::nullopt;
  return m[2].matched ? m[2].str() : m[3].str();
}

// A length in user units: a plain number, or one in pixels.
std::optional<double> length(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  const std::string unit(end);
  if (end == text->c_str() || !(unit.empty() || unit == "px")) return std::nullopt;
  return v;
}

}  // namespace

Rect Drawing::parseBox(const std::string& svg, const std::string& name) {
  const auto open = svg.find("<svg");
  const auto close = open == std::string::npos ? open : svg.find('>', open);
  if (close == std::string::npos) throw AssetError("drawing " + name + ": not a drawing");
  const std::string tag = svg.substr(open, close - open);
  if (const auto view = attribute(tag, "viewBox")) {
    std::string numbers = *view;
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    char* at = numbers.data();
    double v[4];
    for (double& n : v) {
      char* end = nullptr;
      n = std::strtod(at, &end);
      if (end == at) throw AssetError("drawing " + name + ": its viewBox is not four numbers");
      at = end;
    }
    return {v[0], v[1], v[2], v[3]};
  }
  const auto w = length(attribute(tag, "width")), h = length(attribute(tag, "height"));
  if (w && h) return {0, 0, *w, *h};
  throw AssetError("drawing " + name + ": has neither a viewBox nor a size");
}

void Drawing::loaded() const { web::defineDrawing(*this); }

Drawing::Mask Drawing::drawMask() const {
  switch (web::drawMask(web::drawingId(*this), alpha_.data(), maskWidth_, maskHeight_)) {
    case 1:
      return Mask::Drawn;
    case 0:
      return Mask::NotYet;
    default:
      return Mask::Failed;
  }
}

}  // namespace md
