#pragma once

#include <filesystem>

namespace md {

// Keeps a second copy of the program from starting on the same store. The first copy holds a
// lock on a file beside the store for as long as it runs (the system lets it go when the program
// ends, however it ends) and writes its process id there; a later start finds the lock taken,
// asks the running copy to come forward and does not start.
class SingleCopy {
 public:
  explicit SingleCopy(const std::filesystem::path& lockFile);
  ~SingleCopy();
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  // Whether this is the one copy; otherwise the running one has been asked to come forward.
  bool first() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace md
