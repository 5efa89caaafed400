/*
 * Checks what a child keeps when the progress file is damaged, from the bytes on disk up to the
 * main menu. Two tests put damage into a file in a private folder, open it through SqliteStore
 * with ProgressStore::salvage as the recovery function, and start the whole game on that store to
 * see which values survive. The third calls salvage directly on small sets of values, with no file
 * involved. The folder is declared before the store, so the store is destroyed first and the file
 * goes last.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/store/sqlite_store.h"
#include "story_world.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// A folder of its own for one test's progress file, removed afterwards.
struct ProgressFolder {
  // The process id keeps two test programs running at once apart; tests within one process share
  // this path and must run one after another.
  fs::path dir = fs::temp_directory_path() / ("md-damaged-" + std::to_string(::getpid()));
  fs::path file = dir / "MibbetDorranFile3.sqlite";
  ProgressFolder() {
    // Clears what an interrupted run with the same process id may have left, so no old progress
    // leaks in.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~ProgressFolder() { fs::remove_all(dir); }
};

// The whole program on a store file, up to the main menu.
struct StartedOn {
  explicit StartedOn(SqliteStore& store) : store(store) {
    game.start();
    h.untilScreen("MainMenu", 5);
  }
  // Members are built in this order, each from ones above it: the scene loader needs the drawings
  // and the texts, the game needs the scenes and the trace, and the harness needs the game.
  SqliteStore& store;
  SimAudio audio{test::catalogueManifest()};
  Runtime rt{audio, 1};
  DrawingLibrary drawings{
      std::vector<std::filesystem::path>{MD_ASSET_DIR "/art", MD_GENERATED_DIR "/art"}};
  StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
  SceneLoader scenes{MD_ASSET_DIR "/scenes", drawings,
                     [this](std::string_view key) { return texts.find(key); }};
  std::ostringstream trace;
  Game game{rt, store, scenes, trace};
  Harness h{rt, store, game};
};

// A progress file that cannot be read: the child starts a new story, and nothing stops.
TEST(DamagedProgress, IsSetAsideAndAFreshStoryBegins) {
  const ProgressFolder folder;
  // These bytes lack the header every SQLite database starts with, so nothing can be salvaged. The
  // temporary stream closes at the end of the statement, before the store opens the file.
  std::ofstream(folder.file, std::ios::binary) << std::string(4096, '\x5a');
  SqliteStore store(folder.file, ProgressStore::salvage);
  EXPECT_TRUE(store.setAside());
  StartedOn started(store);
  EXPECT_EQ(store.get("My_CurrentPage"), 0);
  EXPECT_EQ(store.get("My_ShirtCount"), 1);
  EXPECT_EQ(started.h.get("StartOver", "visible"), 0);
}

// A file whose index alone is damaged still holds every value in its table: the child goes on
// with the nine shirts won, on the page reached.
TEST(DamagedProgress, WhatCanStillBeReadIsKeptInTheFreshStore) {
  const ProgressFolder folder;
  {
    SqliteStore store(folder.file);
    store.setAll({{"My_CurrentLocation", 12},
                  {"My_CurrentPage", 1100},
                  {"My_ShirtCount", 9},
                  {"My_ShirtSelection", 4},
                  {"My_LostPoster", 1}});
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(folder.file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &statement,
                     nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const int page = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  {
    // Opening for both input and output keeps the existing contents; output alone would empty the
    // file.
    std::fstream out(folder.file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers pages from 1, so with 4096-byte pages page 3 starts at byte 8192 and the
    // damage at 8200. The 4000 bytes end at offset 4008, still inside the index's page, and the
    // table is untouched.
    out.seekp((page - 1) * 4096 + 8);
    out << std::string(4000, '\x7f');
  }

  SqliteStore store(folder.file, ProgressStore::salvage);
  EXPECT_TRUE(store.setAside());
  StartedOn started(store);
  EXPECT_EQ(store.get("My_ShirtCount"), 9);
  EXPECT_EQ(store.get("My_ShirtSelection"), 4);
  EXPECT_EQ(store.get("My_CurrentPage"), 1100);
  EXPECT_EQ(started.h.get("StartOver", "visible"), 1);  // a story under way
}

TEST(DamagedProgress, SalvageKeepsValuesInTheirRangeAndFillsInTheRest) {
  using Values = ProgressStore::Values;
  const Values defaults = {{"My_CurrentLocation", 0},
                           {"My_CurrentPage", 0},
                           {"My_ShirtCount", 1},
                           {"My_ShirtSelection", 1},
                           {"My_LostPoster", 0}};
  // With nothing usable the result is empty, not the defaults: 31 shirts and page 150 are both
  // refused. One good value brings back all five, the others at their defaults. In the fourth case
  // 30, 3200 and 30 are kept, while selection 0 becomes 1 and poster 2 becomes 0.
  const struct {
    Values readable;
    Values kept;
  } cases[] = {
      {{}, {}},
      {{{"Other", 3}, {"My_ShirtCount", 31}, {"My_CurrentPage", 150}}, {}},
      {{{"My_ShirtCount", 9}},
       {{"My_CurrentLocation", 0},
        {"My_CurrentPage", 0},
        {"My_ShirtCount", 9},
        {"My_ShirtSelection", 1},
        {"My_LostPoster", 0}}},
      {{{"My_CurrentLocation", 30},
        {"My_CurrentPage", 3200},
        {"My_ShirtCount", 30},
        {"My_ShirtSelection", 0},
        {"My_LostPoster", 2}},
       {{"My_CurrentLocation", 30},
        {"My_CurrentPage", 3200},
        {"My_ShirtCount", 30},
        {"My_ShirtSelection", 1},
        {"My_LostPoster", 0}}},
      {{{"My_CurrentLocation", -1}, {"My_CurrentPage", 1}, {"My_LostPoster", 1}},
       {{"My_CurrentLocation", 0},
        {"My_CurrentPage", 1},
        {"My_ShirtCount", 1},
        {"My_ShirtSelection", 1},
        {"My_LostPoster", 1}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProgressStore::salvage(c.readable), c.kept);
  }
  EXPECT_EQ(ProgressStore::salvage(defaults), defaults);
}

}  // namespace
}  // namespace md
