#pragma once

#include <string>

#include "design_table.h"

namespace md::shirts {

// The design's motif drawing (MOTIFS/NAME.svg) in the design's colours, centred on the chest and
// `scale` times the table's motif size. A motif may colour its parts with {{ink}}, {{accent}},
// {{fill}} (the shirt's cloth) and their outlines {{ink-line}}, {{accent-line}}, {{fill-line}}.
std::string placedMotif(const DesignTable& table, const Design& design, double scale);

}  // namespace md::shirts
