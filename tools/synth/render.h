#pragma once

#include "context.h"
#include "recipe.h"
#include "samples.h"

namespace md::synth {

// One block with its effects and gain, from its own start (the caller places it).
Samples renderNode(const Node& node, const Context& ctx);

// A whole recipe: every channel mixed, looped round or trimmed, and brought to its level.
// A level that cannot be met without clipping, or a recipe that renders nothing audible, is a
// RecipeError naming the recipe.
Sound renderRecipe(const Recipe& recipe);

}  // namespace md::synth
