#pragma once

#include <vector>

namespace md::tools {

// Turns down the crests that stand more than `crestDb` above the RMS of `samples` (counted as
// `seconds` long, for silence still to be added). The gain dips smoothly over `spread`
// seconds either side of each crest, so a crest keeps its shape, scaled: a limiter acting on
// each sample alone would flatten it. Returns how many samples needed turning down.
std::size_t softenCrests(std::vector<float>& samples, int rate, double crestDb, double seconds,
                         double spread = 0.001);

}  // namespace md::tools
