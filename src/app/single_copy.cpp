#include "app/single_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <utility>

namespace md {
namespace {

using Clock = std::chrono::steady_clock;

// How long a start waits for the holder of the lock to answer: a copy that has just taken the
// lock answers within moments, and one that is ending lets the lock go as soon.
constexpr auto kPatience = std::chrono::seconds(3);
constexpr auto kRetry = std::chrono::milliseconds(20);
constexpr int kAnswerWithinMs = 2000;
constexpr char kAnswer = '\n';

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The socket's name is in the abstract namespace, where no file is made, none can be put in its
// way and none is left behind. It is made of the lock file's identity, which every start reaches
// through the file itself, and of the user.
sockaddr_un socketName(const struct stat& lock, socklen_t& length) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string name = "mibbet-dorran/" + std::to_string(geteuid()) + "/" +
                           std::to_string(lock.st_dev) + "/" + std::to_string(lock.st_ino);
  // sun_path[0] stays 0: that is what makes the name abstract.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// Whether the process at the other end of a local socket runs as this user.
bool sameUser(int socket) {
  ucred peer = {};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// Whether `fd` is the file that `path` names now: a copy that ended cleanly may have removed it
// after this start opened it.
bool stillNamed(int fd, const std::filesystem::path& path) {
  struct stat held = {}, named = {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Asks the copy answering for this lock file to come forward; whether it answered.
bool askForward(const struct stat& lock) {
  const Fd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.get() < 0) return false;
  socklen_t length = 0;
  const sockaddr_un address = socketName(lock, length);
  if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    return false;
  }
  // Whoever took the name first is there; another user's program is not asked anything.
  if (!sameUser(socket.get())) return false;
  pollfd answer = {socket.get(), POLLIN, 0};
  char said = 0;
  return poll(&answer, 1, kAnswerWithinMs) == 1 && read(socket.get(), &said, 1) == 1 &&
         said == kAnswer;
}

// Why the lock file cannot be used, for a person.
std::string openProblem(int error) {
  switch (error) {
    case ELOOP:
      return "is a symbolic link";
    case EISDIR:
      return "a folder is in its place";
    default:
      return std::strerror(error);
  }
}

}  // namespace

SingleCopy::SingleCopy(std::filesystem::path lockFile, std::function<void()> comeForward)
    : lockFile_(std::move(lockFile)), comeForward_(std::move(comeForward)) {
  settle();
  if (start_ != Start::Alone) return;
  struct stat lock = {};
  fstat(lock_, &lock);
  socklen_t length = 0;
  const sockaddr_un address = socketName(lock, length);
  Fd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Without the socket the lock still keeps a second copy out; it only cannot bring this one
  // forward, and says so to the later start by not answering.
  if (listener.get() < 0 ||
      bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      listen(listener.get(), 8) != 0 || pipe2(stop_, O_CLOEXEC) != 0) {
    return;
  }
  listener_ = listener.release();
  answering_ = std::thread(&SingleCopy::answer, this);
}

void SingleCopy::settle() {
  const auto giveUp = Clock::now() + kPatience;
  for (;;) {
    // Never through a link, never blocking on a pipe put in its place; only a plain file will do.
    // Where the folder cannot be written, a lock file already there can still be locked.
    int fd = open(lockFile_.c_str(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      const int error = errno;
      fd = open(lockFile_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) errno = error;
    }
    if (fd < 0) {
      problem_ = lockFile_.string() + ": " + openProblem(errno);
      return;
    }
    Fd file(fd);
    struct stat lock = {};
    if (fstat(fd, &lock) != 0 || !S_ISREG(lock.st_mode)) {
      problem_ = lockFile_.string() + ": is not a plain file";
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (stillNamed(fd, lockFile_)) {
        lock_ = file.release();
        start_ = Start::Alone;
        return;
      }
    } else if (errno != EWOULDBLOCK) {
      problem_ = lockFile_.string() + ": cannot be locked (" + std::strerror(errno) + ")";
      return;
    } else if (askForward(lock)) {
      start_ = Start::BroughtForward;
      return;
    }
    if (Clock::now() >= giveUp) {
      problem_ = lockFile_.string() + ": is held by a program that does not answer";
      return;
    }
    std::this_thread::sleep_for(kRetry);
  }
}

void SingleCopy::answer() {
  pollfd waits[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  for (;;) {
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0 || (waits[0].revents & (POLLERR | POLLNVAL)) != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    const Fd asker(accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (asker.get() < 0 || !sameUser(asker.get())) continue;
    comeForward_();
    [[maybe_unused]] const ssize_t sent = write(asker.get(), &kAnswer, 1);
  }
}

SingleCopy::~SingleCopy() {
  if (answering_.joinable()) {
    [[maybe_unused]] const ssize_t sent = write(stop_[1], &kAnswer, 1);
    answering_.join();
  }
  for (const int fd : {listener_, stop_[0], stop_[1]}) {
    if (fd >= 0) close(fd);
  }
  if (lock_ < 0) return;
  // Removed while still held, so a start that opened it meanwhile sees it gone and takes a new one.
  if (stillNamed(lock_, lockFile_)) unlink(lockFile_.c_str());
  close(lock_);
}

}  // namespace md
