#include "app/command_line.h"

#include <ostream>
#include <string_view>

namespace md {
namespace {

constexpr std::string_view kUsage =
    "usage: mibbet-dorran [--window]\n"
    "       mibbet-dorran --help | --version\n"
    "\n"
    "A narrated picture book and board game for children of 3 to 7.\n"
    "\n"
    "  --window   start in a window instead of full screen (F11 switches)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (a == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (a == "--window") {
      line.window = true;
    } else {
      // Any other word, option or not: nothing is started on a guess.
      line.action = CommandLine::Action::Wrong;
      line.wrong = a;
      return line;
    }
  }
  return line;
}

std::optional<int> answerCommandLine(const CommandLine& line, std::ostream& out,
                                     std::ostream& err) {
  switch (line.action) {
    case CommandLine::Action::Play:
      return std::nullopt;
    case CommandLine::Action::Help:
      out << kUsage;
      return 0;
    case CommandLine::Action::Version:
      out << "mibbet-dorran " << MD_VERSION << "\n";
      return 0;
    case CommandLine::Action::Wrong:
      err << "mibbet-dorran: unknown argument " << line.wrong << "\n" << kUsage;
      return 2;
  }
  return 2;
}

}  // namespace md
