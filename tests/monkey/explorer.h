#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/game_assets.h"

namespace md::monkey {

using Values = std::vector<std::pair<std::string, std::int64_t>>;

// What went wrong, and the script that shows it: the store it started from and every command
// since start-up, in the simulator's own words.
struct Finding {
  std::string what;
  std::uint64_t seed = 0;
  Values start;
  std::vector<std::string> script;
};

// One run of the whole program from start-up on a store of its own, driven by simulator
// commands, with the checks that must hold after every command.
class Explorer {
 public:
  explicit Explorer(const GameAssets& assets);

  // Random presses, moves, releases, taps and drags on the objects of the screen shown, holds,
  // swipes, waits and trips to the background, `actions` of them, then a way out of the screen
  // the run ended on, after the `prelude`'s commands. Nothing when every check held.
  std::optional<Finding> explore(std::uint64_t seed, const Values& start, int actions,
                                 const std::vector<std::string>& prelude = {});
  // Runs a script as `explore` would have run it, with the same checks.
  std::optional<Finding> replay(std::uint64_t seed, const Values& start,
                                const std::vector<std::string>& script);

  // Random progress a child could have made.
  static Values randomProgress(std::mt19937_64& rng);
  // The commands that take play from start-up to the screen labelled `label`, as a child
  // would get there, with the stored page they need set in `start` (random progress); nothing
  // for a screen that only wandering reaches.
  static std::vector<std::string> wayTo(const std::string& label, Values& start);

 private:
  struct Run;
  const GameAssets& assets_;
};

// The commands run so far by the run under way, for a report when the process itself fails
// (a crash or a hang), where no Finding can be returned.
const std::vector<std::string>& scriptSoFar();
// Every screen label shown in any run so far.
const std::set<std::string>& screensSeen();

}  // namespace md::monkey
