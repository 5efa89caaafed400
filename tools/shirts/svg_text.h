#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "design_table.h"

namespace md::shirts {

// A number as SVG wants it: short, no exponent.
std::string num(double v);

// Replaces every {{name}} in `text` by its value. A placeholder without a value is an error
// naming `file`.
std::string fillPlaceholders(const std::string& text,
                             const std::map<std::string, std::string>& values,
                             const std::string& file);

// The viewBox of the drawing's root element.
Box viewBoxOf(const std::string& svg, const std::string& file);

// What lies inside the root <svg> element.
std::string innerContent(const std::string& svg, const std::string& file);

std::string readText(const std::filesystem::path& path);

}  // namespace md::shirts
