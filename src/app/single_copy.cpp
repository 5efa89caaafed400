#include "app/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/display/device_window.h"

namespace md {
namespace {

// The running copy is asked forward with this signal; it only sets a flag the window reads.
constexpr int kComeForward = SIGUSR1;

void comeForward(int) { DeviceWindow::requestRaise(); }

pid_t readOwner(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

SingleCopy::SingleCopy(const std::filesystem::path& lockFile) {
  // Answered before the lock is taken: the signal's default would end the program.
  struct sigaction action = {};
  action.sa_handler = comeForward;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(kComeForward, &action, nullptr);

  const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + lockFile.string());
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Held by a living process: a lock dies with its holder, so the id written is its own.
    if (const pid_t owner = readOwner(fd)) kill(owner, kComeForward);
    close(fd);
    return;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // The lock alone keeps a second copy out; only asking forward needs the id.
  [[maybe_unused]] const bool written =
      ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) > 0;
  fd_ = fd;
}

SingleCopy::~SingleCopy() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace md
