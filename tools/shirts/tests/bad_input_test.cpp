// A broken template folder stops the build with a message that names the file at fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "shirt_maker.h"
#include "svg_text.h"

namespace md::shirts {
namespace {

namespace fs = std::filesystem;

// A copy of the real template folder in a scratch place, to break one file of.
class TemplateCopy {
 public:
  TemplateCopy() {
    // A parameterised test's name contains a slash, as in StopsWithTheFileAndTheFault/NoTable,
    // which would otherwise split the folder name in two.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps test programs running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("md-shirts-bad-" + name + "-" + std::to_string(getpid()));
    // Clears what an earlier, interrupted run with the same id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The copy goes one level down, so the output folder can stand beside it and both vanish with
    // the one parent.
    fs::copy(MD_SHIRT_TEMPLATE_DIR, dir_ / "template", fs::copy_options::recursive);
  }
  ~TemplateCopy() { fs::remove_all(dir_); }

  fs::path folder() const { return dir_ / "template"; }
  fs::path out() const { return dir_ / "out"; }

  // Changes the first match alone. A text that is not found fails the test instead of leaving the
  // template unbroken; the assertion leaves just this function, so the test body still runs on.
  void replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = readText(folder() / file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the change is on disk before
    // writeShirts reads it.
    std::ofstream(folder() / file, std::ios::binary | std::ios::trunc) << text;
  }

 private:
  fs::path dir_;
};

// One way to break the copy, with what the resulting error must say.
struct Case {
  const char* name;
  std::function<void(const TemplateCopy&)> breakIt;
  // Relative to the template folder.
  const char* file;  // the file the message must name
  const char* why;   // and a word of what is wrong with it
};

// GoogleTest finds this by its argument's type and shows the case's name in reports instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadInputTest, StopsWithTheFileAndTheFault) {
  const Case& c = GetParam();
  TemplateCopy copy;
  c.breakIt(copy);
  // Only a ShirtError counts as the right way to stop; another exception passes through and
  // GoogleTest reports it as a failure.
  try {
    writeShirts(copy.folder(), copy.out());
    FAIL() << "no error";
  } catch (const ShirtError& e) {
    const std::string message = e.what();
    // The whole path is looked for, so a message with the bare file name would not pass.
    EXPECT_NE(message.find((copy.folder() / c.file).string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }
}

// The lambda at the end turns each case's name into the test's name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        Case{"NoTable", [](const TemplateCopy& t) { fs::remove(t.folder() / "designs.json"); },
             "designs.json", "cannot be read"},
        Case{"TableNotJson", [](const TemplateCopy& t) { t.replace("designs.json", "{", "[{"); },
             "designs.json", "JSON"},
        Case{"ShirtMissing",
             [](const TemplateCopy& t) {
               // Closes the list at once and moves the real entries under another key, so the file
               // is still valid JSON but has no shirts.
               t.replace("designs.json", "\"shirts\": [", "\"shirts\": [], \"x\": [");
             },
             "designs.json", "lists 0 shirts"},
        Case{"BadColour",
             [](const TemplateCopy& t) { t.replace("designs.json", "#e8574a", "red"); },
             "designs.json", "shirt 1: fill must be a colour"},
        Case{"UnknownPattern",
             [](const TemplateCopy& t) { t.replace("designs.json", "\"star\"", "\"unicorn\""); },
             "designs.json", "pattern unicorn"},
        Case{"NoTemplate", [](const TemplateCopy& t) { fs::remove(t.folder() / "shirt.svg"); },
             "shirt.svg", "cannot be read"},
        Case{"TemplateWithoutViewBox",
             [](const TemplateCopy& t) { t.replace("shirt.svg", "viewBox=", "data-box="); },
             "shirt.svg", "viewBox"},
        Case{"TemplateOffCentre",
             [](const TemplateCopy& t) {
               // Moves the left edge but keeps the width, so the box is no longer centred on 0.
               t.replace("shirt.svg", "viewBox=\"-100", "viewBox=\"-90");
             },
             "shirt.svg", "centred"},
        Case{"TemplateWithoutPattern",
             [](const TemplateCopy& t) { t.replace("shirt.svg", "{{pattern}}", ""); }, "shirt.svg",
             "{{pattern}}"},
        Case{"TemplateWithUnknownPlaceholder",
             [](const TemplateCopy& t) { t.replace("shirt.svg", "{{shade}}", "{{shadow}}"); },
             "shirt.svg", "{{shadow}}"},
        Case{"MotifWithUnknownPlaceholder",
             [](const TemplateCopy& t) { t.replace("motifs/star.svg", "{{ink}}", "{{gold}}"); },
             "motifs/star.svg", "{{gold}}"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace md::shirts
