#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace md {

// What the device program's command line asks for.
struct CommandLine {
  enum class Action { Play, Help, Version, Wrong };
  Action action = Action::Play;
  bool window = false;  // a window of the canvas's size, not full screen
  std::string wrong;    // the argument not understood, for Wrong
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// Answers a command line that asks for something other than play: the usage or the version on
// `out`, or for a wrong one the usage on `err`. Returns the exit status then, nothing for play.
std::optional<int> answerCommandLine(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace md
