#pragma once

#include <string>
#include <vector>

#include "design_table.h"

namespace md::shirts {

// The cloth patterns drawn by rule rather than from a drawing: stripes, dots, checks and the like.
const std::vector<std::string>& repeatingPatterns();
bool isRepeatingPattern(const std::string& kind);

// SVG elements covering the table's pattern area with the design's pattern, in the design's
// ink and accent; the template clips them to the shirt. `scale` enlarges every element, for
// shirts seen small.
std::string repeatingPattern(const DesignTable& table, const Design& design, double scale);

}  // namespace md::shirts
