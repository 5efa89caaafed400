// md-monkey [--seed N] [--actions N] [--run N] | --replay FILE: random play over every screen of
// the game, headless, checking after every command that nothing breaks. The same seed plays the
// same game. A finding prints its script, which --replay runs again.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "assets/screen_table.h"
#include "explorer.h"

namespace {

using md::monkey::Finding;
using md::monkey::Values;

// Longer than any run of a few hundred actions takes, even under the sanitizers: a run still
// going then is a hang.
constexpr unsigned kRunSecondsAtMost = 120;

std::uint64_t seed_ = 0;
const Values* start_ = nullptr;

void say(const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string scriptText(std::uint64_t seed, const Values& start,
                       const std::vector<std::string>& script) {
  std::string text = "# seed " + std::to_string(seed) + "\n# store";
  for (const auto& [key, value] : start) text += " " + key + "=" + std::to_string(value);
  text += "\n";
  for (const auto& line : script) text += line + "\n";
  return text;
}

void report(const Finding& f) {
  say("monkey: finding: " + f.what +
      "\nmonkey: the script that shows it (md-monkey --replay FILE):\n" +
      scriptText(f.seed, f.start, f.script));
}

// A crash or a hang ends the process: its script is written from the signal handler, as the
// last thing the process does.
void onFatal(int signal) {
  say(std::string("monkey: finding: ") +
      (signal == SIGALRM ? "a run did not finish (a hang)" : strsignal(signal)) +
      "\nmonkey: the script that shows it (md-monkey --replay FILE):\n" +
      scriptText(seed_, start_ ? *start_ : Values{}, md::monkey::scriptSoFar()));
  if (signal == SIGALRM) _exit(2);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "md-monkey: " << why
            << "\nusage: md-monkey [--seed N] [--actions N] [--run N] | --replay FILE\n";
  std::exit(2);
}

std::uint64_t whole(const char* text) {
  const std::string s = text;
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19) {
    usage("not a whole number: " + s);
  }
  return std::stoull(s);
}

int replay(md::monkey::Explorer& explorer, const char* file) {
  std::ifstream in(file);
  if (!in) usage(std::string("cannot read ") + file);
  std::uint64_t seed = 0;
  Values start;
  std::vector<std::string> script;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# seed ", 0) == 0) {
      seed = whole(line.c_str() + 7);
    } else if (line.rfind("# store", 0) == 0) {
      std::istringstream pairs(line.substr(7));
      for (std::string pair; pairs >> pair;) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) usage("a store value is KEY=VALUE: " + pair);
        start.emplace_back(pair.substr(0, eq), std::stoll(pair.substr(eq + 1)));
      }
    } else if (!line.empty() && line[0] != '#') {
      script.push_back(line);
    }
  }
  seed_ = seed;
  start_ = &start;
  if (const auto found = explorer.replay(seed, start, script)) {
    report(*found);
    return 1;
  }
  std::cout << "monkey: the script ran through with every check holding\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = std::random_device{}();
  long actions = 20000;
  int perRun = 300;
  const char* replayFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) usage(a + " needs a value");
    if (a == "--seed")
      seed = whole(argv[++i]);
    else if (a == "--actions")
      actions = static_cast<long>(whole(argv[++i]));
    else if (a == "--run")
      perRun = std::max(1, static_cast<int>(whole(argv[++i])));
    else if (a == "--replay")
      replayFile = argv[++i];
    else
      usage("unknown argument " + a);
  }
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGALRM})
    std::signal(signal, onFatal);

  const md::GameAssets assets;
  md::monkey::Explorer explorer(assets);
  if (replayFile) return replay(explorer, replayFile);

  std::cout << "monkey: seed " << seed << ", " << actions << " actions" << std::endl;
  const auto began = std::chrono::steady_clock::now();
  std::mt19937_64 rng(seed);
  std::vector<std::string> labels;
  for (const auto& binding : md::screenTable()) labels.push_back(binding.label);
  long done = 0;
  int runs = 0;
  size_t next = 0;
  while (done < actions) {
    const int count = static_cast<int>(std::min<long>(perRun, actions - done));
    // Every run has a seed of its own, drawn from the one given, so it replays on its own.
    seed_ = rng();
    std::mt19937_64 progress(seed_);
    // Two runs in three head for the screens of the table in turn, from random progress; the
    // third wanders from start-up, on a fresh store or on random progress.
    Values start = md::monkey::Explorer::randomProgress(progress);
    std::vector<std::string> prelude;
    if (runs % 3 != 2) {
      prelude = md::monkey::Explorer::wayTo(labels[next++ % labels.size()], start);
    } else if (runs % 2 == 0) {
      start.clear();
    }
    start_ = &start;
    alarm(kRunSecondsAtMost);
    const auto found = explorer.explore(seed_, start, count, prelude);
    alarm(0);
    if (found) {
      report(*found);
      return 1;
    }
    done += count;
    ++runs;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::string screens;
  for (const auto& label : md::monkey::screensSeen()) screens += " " + label;
  std::cout << "monkey: " << done << " actions in " << runs << " runs, " << seconds
            << " s, no findings; screens shown:" << screens << "\n";
  std::size_t inTable = md::screenTable().size();
  std::cout << "monkey: " << md::monkey::screensSeen().size() << " of the " << inTable
            << " screens of the table shown\n";
  return 0;
}
