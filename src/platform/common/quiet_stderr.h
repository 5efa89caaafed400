#pragma once

namespace md {

// While it lives, whatever is written to standard error (by this process's libraries too) is
// thrown away. For calls into libraries that print their own noise, such as the sound
// libraries' pages about a missing sound card; nothing of the program's own is written then.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace md
