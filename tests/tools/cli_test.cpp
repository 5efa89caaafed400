#include "cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wav.h"

namespace md::synth {
namespace {

namespace fs = std::filesystem;

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("md-synth-test-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& text) {
    const fs::path p = dir_ / "recipes.json";
    std::ofstream(p) << text;
    return p;
  }

  int run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return runSynth(args, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

const char* kTwo = R"({"sounds": [
  {"name": "Beep", "layers": [{"type": "tone", "freq": 440, "length": 0.25}]},
  {"name": "Hush", "length": 0.1, "layers": []}]})";

TEST_F(Cli, WritesAWaveFilePerRecipe) {
  const fs::path out = dir_ / "made" / "sounds";  // made when missing
  ASSERT_EQ(run({write(kTwo).string(), out.string()}), 0) << err_.str();
  const Sound beep = readWav(out / "Beep.wav");
  EXPECT_EQ(beep.rate, 44100);
  EXPECT_EQ(beep.channels.size(), 1u);
  EXPECT_NEAR(static_cast<double>(beep.frames()) / 44100, 0.25, 0.01);
  EXPECT_EQ(readWav(out / "Hush.wav").frames(), 4410u);
}

TEST_F(Cli, WritesOnlyTheNamedRecipes) {
  const fs::path out = dir_ / "out";
  ASSERT_EQ(run({write(kTwo).string(), out.string(), "Hush"}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(out / "Hush.wav"));
  EXPECT_FALSE(fs::exists(out / "Beep.wav"));
  EXPECT_EQ(run({write(kTwo).string(), out.string(), "Boom"}), 1);
  EXPECT_NE(err_.str().find("no recipe 'Boom'"), std::string::npos) << err_.str();
}

TEST_F(Cli, AFaultNamesTheFileAndTheRecipeAndWritesNothing) {
  const fs::path file = write(R"({"sounds": [
    {"name": "Beep", "layers": [{"type": "tone", "freq": 440, "length": 0.25}]},
    {"name": "Clang", "layers": [{"type": "gong", "length": 1}]}]})");
  const fs::path out = dir_ / "out";
  EXPECT_EQ(run({file.string(), out.string()}), 1);
  EXPECT_NE(err_.str().find(file.string()), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("recipe 'Clang'"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("unknown block type 'gong'"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Cli, MissingFilesAndArgumentsAreReported) {
  EXPECT_EQ(run({(dir_ / "none.json").string(), dir_.string()}), 1);
  EXPECT_NE(err_.str().find("none.json: cannot read"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"only-one"}), 2);
  EXPECT_NE(err_.str().find("usage"), std::string::npos) << err_.str();
}

TEST_F(Cli, AnOutputThatCannotBeMadeIsReported) {
  const fs::path blocker = dir_ / "file";
  std::ofstream(blocker) << "not a directory";
  EXPECT_EQ(run({write(kTwo).string(), (blocker / "sounds").string()}), 1);
  EXPECT_NE(err_.str().find("md-synth:"), std::string::npos);
}

}  // namespace
}  // namespace md::synth
