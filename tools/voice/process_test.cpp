#include "process.h"

#include <gtest/gtest.h>

namespace md::tools {
namespace {

TEST(Process, HandsEachArgumentOverAsItIs) {
  // Quotes, spaces and what a shell would expand or run reach the program untouched.
  const auto result =
      run({"printf", "[%s]", "two words", "$(touch /tmp/md-voice-pwned); `id`", "'it''s'", "*"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "[two words][$(touch /tmp/md-voice-pwned); `id`]['it''s'][*]");
}

TEST(Process, GivesTheProgramAnEmptyInput) { EXPECT_EQ(runChecked({"cat"}), ""); }

TEST(Process, FailuresNameTheProgramAndWhatItSaid) {
  struct Case {
    std::vector<std::string> argv;
    std::string says;
  };
  const Case cases[] = {
      {{"md-no-such-program", "x"}, "cannot run md-no-such-program: No such file or directory"},
      {{"false"}, "false failed (exit 1)"},
      {{"ls", "/nonexistent-md-folder"}, "ls failed (exit 2): ls: cannot access"},
      {{}, "no program to run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      runChecked(c.argv);
      ADD_FAILURE() << "succeeded";
    } catch (const RunError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace md::tools
