#include "platform/common/moved_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace md {
namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, std::int64_t>>;

constexpr const char* kFile = "MibbetDorranFile3.sqlite";

// A story under way: the values a child's progress is made of.
const Values kStory = {{"My_CurrentLocation", 12},
                       {"My_CurrentPage", 1400},
                       {"My_ShirtCount", 3},
                       {"My_ShirtSelection", 2},
                       {"My_LostPoster", 1}};

Values read(const fs::path& file) {
  SqliteStore store(file);
  Values out;
  for (const auto& [key, value] : kStory) out.emplace_back(key, store.get(key).value_or(-1));
  return out;
}

// The progress folder as an older version left it, one folder deeper: the store as a killed
// program leaves it, its last writes still in SQLite's log beside it, and its lock.
struct OldFolder : ::testing::Test {
  test::TempDir tmp;
  fs::path folder = tmp.path() / "MibbetDorran";
  fs::path old = folder / "MibbetDorran";

  void SetUp() override {
    fs::create_directories(old);
    const fs::path live = tmp.path() / kFile;
    {
      SqliteStore store(live);
      store.setAll(kStory);
      for (const char* companion : {"", "-wal", "-shm"}) {
        fs::copy_file(live.string() + companion, old.string() + "/" + kFile + companion);
      }
    }
    std::ofstream(old / "MibbetDorranFile3.lock") << "";
  }
};

TEST_F(OldFolder, TheStoryIsMovedOverWithItsLogAndTheOldFolderGoes) {
  // The database alone does not hold the story yet: its log does.
  fs::copy_file(old / kFile, tmp.path() / "alone.sqlite");
  ASSERT_NE(read(tmp.path() / "alone.sqlite"), kStory);
  const StoreMove move = moveStoreOver(old, folder, kFile);
  EXPECT_EQ(move.problem, "");
  EXPECT_EQ(move.folder, folder);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(read(folder / kFile), kStory);
  // Once moved, a later start finds the store in place and moves nothing.
  EXPECT_EQ(moveStoreOver(old, folder, kFile).folder, folder);
  EXPECT_EQ(read(folder / kFile), kStory);
}

TEST_F(OldFolder, AStoreAlreadyInTheFolderIsKeptAndTheOldOneLeftAlone) {
  SqliteStore(folder / kFile).set("My_CurrentPage", 7);
  const StoreMove move = moveStoreOver(old, folder, kFile);
  EXPECT_EQ(move.folder, folder);
  EXPECT_EQ(SqliteStore(folder / kFile).get("My_CurrentPage"), 7);
  EXPECT_EQ(read(old / kFile), kStory);
}

// A move cut short after the log went over is finished at the next start, losing nothing.
TEST_F(OldFolder, AMoveCutShortIsFinishedAtTheNextStart) {
  for (const char* companion : {"-wal", "-shm"}) {
    fs::rename(old.string() + "/" + kFile + companion, folder.string() + "/" + kFile + companion);
  }
  EXPECT_EQ(moveStoreOver(old, folder, kFile).folder, folder);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(read(folder / kFile), kStory);
}

// Other files in the old folder are not the store's to throw away: they stay, and so does it.
TEST_F(OldFolder, WhatIsNotTheStoresStaysBehind) {
  std::ofstream(old / "notes.txt") << "mine";
  EXPECT_EQ(moveStoreOver(old, folder, kFile).problem, "");
  EXPECT_TRUE(fs::exists(old / "notes.txt"));
  EXPECT_FALSE(fs::exists(old / "MibbetDorranFile3.lock"));
  EXPECT_EQ(read(folder / kFile), kStory);
}

// Where the files cannot go, the store is used where it is, all of it.
TEST_F(OldFolder, AStoreThatCannotBeMovedIsUsedWhereItIs) {
  const fs::path notAFolder = tmp.path() / "taken";
  std::ofstream(notAFolder) << "a file where the folder would be";
  const StoreMove move = moveStoreOver(old, notAFolder, kFile);
  EXPECT_EQ(move.folder, old);
  EXPECT_NE(move.problem.find("could not move"), std::string::npos) << move.problem;
  EXPECT_EQ(read(old / kFile), kStory);
}

}  // namespace
}  // namespace md
