/*
 * Turns a recipe file into WAV files in a directory. It loads the book, picks all recipes or the
 * named ones, renders them in memory and only then touches the disk. Faults travel as exceptions
 * to the handlers at the end, which print one line and give status 1; wrong usage gives 2.
 */
#include "cli.h"

#include <exception>
#include <filesystem>
#include <map>

#include "recipe_parser.h"
#include "render.h"
#include "wav.h"

namespace md::synth {

int runSynth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2) {
    err << "usage: md-synth RECIPES.json OUTDIR [NAME...]\n";
    return 2;
  }
  const std::filesystem::path file = args[0];
  const std::filesystem::path dir = args[1];
  try {
    const RecipeBook book = loadRecipes(file);
    // These point into `book`, which must stay alive and unchanged until rendering is done.
    std::vector<const Recipe*> chosen;
    if (args.size() == 2) {
      for (const Recipe& r : book.recipes) chosen.push_back(&r);
    }
    for (std::size_t i = 2; i < args.size(); ++i) {
      const Recipe* r = book.find(args[i]);
      if (!r) throw RecipeError(file.string() + ": no recipe '" + args[i] + "'");
      chosen.push_back(r);
    }
    // Render everything before writing anything, so a fault leaves no half-made set.
    std::map<std::string, Sound> sounds;
    for (const Recipe* r : chosen) {
      try {
        // Keyed by name: a recipe named twice is rendered twice but kept and counted once.
        sounds.emplace(r->name, renderRecipe(*r));
      } catch (const RecipeError& e) {
        // The renderer is given only the recipe, so the file's name is added here.
        throw RecipeError(file.string() + ": " + e.what());
      }
    }
    std::filesystem::create_directories(dir);
    for (const auto& [name, sound] : sounds) writeWav(dir / (name + ".wav"), sound);
    out << "md-synth: wrote " << sounds.size() << " sounds to " << dir.string() << "\n";
    return 0;
  } catch (const RecipeError& e) {
    err << "md-synth: " << e.what() << "\n";
  } catch (const WavError& e) {
    err << "md-synth: " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "md-synth: " << file.string() << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace md::synth
