#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace md::synth {

// md-synth RECIPES.json OUTDIR [NAME...]: writes OUTDIR/<name>.wav for every recipe, or for the
// named ones only. Returns the exit status; every fault is one line on `err` naming the file
// and the recipe, and then nothing is written.
int runSynth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace md::synth
