/*
 * Passes the arguments after the program's name to `runSynth` and returns its status.
 */
#include <iostream>

#include "cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return md::synth::runSynth(args, std::cout, std::cerr);
}
