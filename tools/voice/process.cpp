#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace md::tools {
namespace {

// Closes a descriptor once, whichever way the function is left.
struct Fd {
  int fd = -1;
  ~Fd() { reset(); }
  void reset() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

struct Actions {
  posix_spawn_file_actions_t a;
  Actions() { posix_spawn_file_actions_init(&a); }
  ~Actions() { posix_spawn_file_actions_destroy(&a); }
};

}  // namespace

std::string lastLines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    auto to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    const auto line = text.substr(from, to - from);
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
    from = to + 1;
  }
  std::string said;
  for (auto i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    said += (said.empty() ? "" : " | ") + lines[i];
  }
  return said;
}

RunResult run(const std::vector<std::string>& argv) {
  if (argv.empty()) throw RunError("no program to run");
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // Close-on-exec, so that programs started at the same time by other threads do not hold
  // this pipe open and keep its reader from seeing the end.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw RunError("cannot run " + argv[0] + ": " + std::strerror(errno));
  }
  Fd readEnd{fds[0]}, writeEnd{fds[1]};

  Actions actions;
  posix_spawn_file_actions_addopen(&actions.a, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.a, writeEnd.fd, 1);
  posix_spawn_file_actions_adddup2(&actions.a, writeEnd.fd, 2);

  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, args[0], &actions.a, nullptr, args.data(), environ);
  writeEnd.reset();
  if (err != 0) throw RunError("cannot run " + argv[0] + ": " + std::strerror(err));

  RunResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(readEnd.fd, buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, std::size_t(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw RunError("lost " + argv[0] + ": " + std::strerror(errno));
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string runChecked(const std::vector<std::string>& argv) {
  auto result = run(argv);
  if (result.exitCode != 0) {
    const auto said = lastLines(result.output, 3);
    throw RunError(argv[0] + " failed (exit " + std::to_string(result.exitCode) + ")" +
                   (said.empty() ? "" : ": " + said));
  }
  return std::move(result.output);
}

}  // namespace md::tools
