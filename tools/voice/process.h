#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace md::tools {

struct RunResult {
  int exitCode = 0;    // the program's exit status, or 128 + the signal that ended it
  std::string output;  // what it wrote to standard output and standard error, interleaved
};

// A program that could not be started or did not succeed; the message names it.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs argv[0], found on PATH, with exactly these arguments and no shell, standard input empty.
// Throws RunError only when it cannot be started.
RunResult run(const std::vector<std::string>& argv);

// The last `count` lines of a program's message that say something, joined into one line.
std::string lastLines(const std::string& text, std::size_t count = 3);

// Runs it and throws RunError, with the program's own message, unless it exits with 0.
std::string runChecked(const std::vector<std::string>& argv);

}  // namespace md::tools
