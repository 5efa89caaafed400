#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace md {

// Keeps a second copy of the program from starting on the same store, and brings the running
// copy forward instead. The running copy holds a lock on a file beside the store for as long as
// it runs (the system lets it go when the program ends, however it ends) and, for as long as it
// holds it, answers on a local socket named after that very file. A later start that finds the
// lock taken asks forward through that socket, and only a copy of the same user that answers
// counts as running. Nothing is read from the lock file and nothing is written to it, and no
// signal is sent to anyone.
class SingleCopy {
 public:
  enum class Start {
    Alone,           // this is the one copy
    BroughtForward,  // a copy is running and has been asked to come forward
    Unsure,          // one copy at a time cannot be ensured; see problem()
  };

  // `comeForward` runs, on a thread of its own, each time a later start asks.
  SingleCopy(std::filesystem::path lockFile, std::function<void()> comeForward);
  // The lock file goes with a clean exit.
  ~SingleCopy();
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  Start start() const { return start_; }
  // For Unsure: why, for a person ("/path/MibbetDorranFile3.lock: is a symbolic link").
  const std::string& problem() const { return problem_; }

 private:
  // Takes the lock, or finds the copy that holds it and asks it forward.
  void settle();
  // Answers the later starts until the program ends.
  void answer();

  std::filesystem::path lockFile_;
  std::function<void()> comeForward_;
  Start start_ = Start::Unsure;
  std::string problem_;
  int lock_ = -1;
  int listener_ = -1;
  int stop_[2] = {-1, -1};  // written to at exit, to end the answering
  std::thread answering_;
};

}  // namespace md
