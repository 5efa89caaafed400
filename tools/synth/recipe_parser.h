#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "recipe.h"

namespace md::synth {

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecipeBook {
  std::vector<Recipe> recipes;

  const Recipe* find(std::string_view name) const;
};

// Reads and checks a whole recipe file; the first fault is a RecipeError naming the recipe and
// the place in it ("recipe 'MibbetBell': layers[1].fx[0]: unknown type 'lowpas'").
RecipeBook parseRecipes(std::string_view text);

// As parseRecipes, with the file's name in front of every message.
RecipeBook loadRecipes(const std::filesystem::path& file);

}  // namespace md::synth
