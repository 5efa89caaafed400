#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"
#include "temp_dir.h"

namespace md {
namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, std::int64_t>>;

using test::TempDir;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(engine() & 0xff);
  return bytes;
}

// Runs SQL on a database file directly, as another program would.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Sends standard error to a file while alive; text() stops that and returns what was written.
class StderrCapture {
 public:
  explicit StderrCapture(fs::path file) : file_(std::move(file)) {
    std::cerr.flush();
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~StderrCapture() { restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string text() {
    restore();
    return readBytes(file_);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::cerr.flush();
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  fs::path file_;
  int saved_ = -1;
};

// Runs `body` in a child process and returns its wait status. The child never returns into the
// test framework: it ends by _exit or by a signal.
int inChild(const std::function<void()>& body) {
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// ---------------------------------------------------------------------------------------------
// What every store promises, checked against both.

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const fs::path&)> make;
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_ = GetParam().make(dir_.path() / "store.db");
};

TEST_P(StoreContract, FreshStoreIsEmptyAndOneValueMakesItNot) {
  EXPECT_TRUE(store_->empty());
  store_->set("pages-read", 0);
  EXPECT_FALSE(store_->empty());
}

TEST_P(StoreContract, AbsentKeysAreNulloptEvenWhenCloseToAPresentOne) {
  store_->set("Mibbet", 3);
  for (const char* absent : {"", "mibbet", "MIBBET", "Mibbe", "Mibbet ", "Mibbet2", "%"}) {
    EXPECT_EQ(store_->get(absent), std::nullopt) << "key '" << absent << "'";
  }
}

TEST_P(StoreContract, EveryKindOfKeyAndValueRoundTrips) {
  const Values cases = {
      {"plain", 1},
      {"", 2},
      {"with space and\ttab\nnewline", 3},
      {"x'); DROP TABLE values; --", 4},
      {R"(x"); DROP TABLE "values"; --)", 5},
      {"?1 ?2 :key @value $x", 6},
      {"caf\xc3\xa9 \xf0\x9f\x90\xb8", 7},
      {std::string("nul\0inside", 10), 8},
      {"nul", 9},
      {std::string(10000, 'k'), 10},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"max", std::numeric_limits<std::int64_t>::max()},
      {"minus one", -1},
  };
  for (const auto& [key, value] : cases) store_->set(key, value);
  for (const auto& [key, value] : cases) {
    EXPECT_EQ(store_->get(key), value) << "key '" << key << "'";
  }
  store_->set(std::string_view(), 11);  // an empty view with no characters behind it
  EXPECT_EQ(store_->get(""), 11);
}

TEST_P(StoreContract, OverwritingKeepsTheLatestValueAndLeavesOthersAlone) {
  store_->set("board-square", 4);
  store_->set("other", 9);
  store_->set("board-square", 5);
  EXPECT_EQ(store_->get("board-square"), 5);
  store_->setAll({{"board-square", 6}});
  EXPECT_EQ(store_->get("board-square"), 6);
  EXPECT_EQ(store_->get("other"), 9);
}

TEST_P(StoreContract, SetAllWritesEveryValueAndTheLastOfARepeatedKeyWins) {
  store_->setAll({{"a", 1}, {"b", 2}, {"a", 3}});
  EXPECT_EQ(store_->get("a"), 3);
  EXPECT_EQ(store_->get("b"), 2);
}

TEST_P(StoreContract, SetAllOfNothingLeavesTheStoreEmpty) {
  store_->setAll({});
  EXPECT_TRUE(store_->empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(
        StoreKind{"Sqlite",
                  [](const fs::path& file) { return std::make_unique<SqliteStore>(file); }},
        StoreKind{"Memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The SQLite file across runs.

class SqliteStoreTest : public ::testing::Test {
 protected:
  // In a folder that does not exist yet, which the store must make.
  fs::path file() const { return dir_.path() / "progress" / "store.db"; }

  // Names in the store's folder, to see what was set aside.
  std::vector<std::string> filesBeside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file().parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  {
    SqliteStore store(file());
    EXPECT_TRUE(store.persistent());
    store.set("overwritten", 100);
    store.set("overwritten", 1);
    store.set("x'); DROP TABLE values; --", 2);
    store.setAll({{"batch-a", 3}, {"batch-b", 4}});
  }
  SqliteStore reopened(file());
  EXPECT_FALSE(reopened.setAside());
  EXPECT_TRUE(reopened.persistent());
  const Values expected = {
      {"overwritten", 1}, {"x'); DROP TABLE values; --", 2}, {"batch-a", 3}, {"batch-b", 4}};
  for (const auto& [key, value] : expected) EXPECT_EQ(reopened.get(key), value) << key;
}

TEST_F(SqliteStoreTest, ValuesOfAnotherTypeWrittenByAnotherProgramReadAsAbsent) {
  { SqliteStore create(file()); }
  runSql(file(), R"(INSERT INTO "values" VALUES ('text', 'seven'), ('real', 1.5),
                    ('blob', x'0102'), ('digits', '12'))");
  SqliteStore store(file());
  EXPECT_FALSE(store.setAside());
  EXPECT_EQ(store.get("text"), std::nullopt);
  EXPECT_EQ(store.get("real"), std::nullopt);
  EXPECT_EQ(store.get("blob"), std::nullopt);
  EXPECT_EQ(store.get("digits"), 12);  // the column's integer affinity made it a number
}

struct FreshCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;
};

class FreshStoreInPlace : public SqliteStoreTest,
                          public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshStoreInPlace, BecomesAnEmptyWorkingStoreWithNothingSetAside) {
  GetParam().prepare(file());
  {
    SqliteStore store(file());
    EXPECT_FALSE(store.setAside());
    EXPECT_EQ(store.setAsidePath(), std::nullopt);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.empty());
    store.set("k", 1);
  }
  EXPECT_EQ(filesBeside(), std::vector<std::string>{"store.db"});
  EXPECT_EQ(SqliteStore(file()).get("k"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreshStoreInPlace,
    ::testing::Values(FreshCase{"AbsentFileInAbsentFolder", [](const fs::path&) {}},
                      FreshCase{"ZeroLengthFile",
                                [](const fs::path& file) {
                                  fs::create_directories(file.parent_path());
                                  writeBytes(file, "");
                                }}),
    [](const ::testing::TestParamInfo<FreshCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Damaged files are kept for a person and replaced by a fresh store.

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
};

// A real store of many values, closed so that everything is in the main file.
void writeRealStore(const fs::path& file) {
  Values values;
  for (int i = 0; i < 2000; ++i) values.emplace_back("key-" + std::to_string(i), i);
  SqliteStore(file).setAll(values);
}

void overwriteBytes(const fs::path& file, std::size_t offset, const std::string& bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out << bytes;
}

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path& file) { writeBytes(file, randomBytes(8192, 1)); }},
    {"DatabaseHeaderThenRandomBytes",
     [](const fs::path& file) {
       writeBytes(file, std::string("SQLite format 3\0", 16) + randomBytes(8176, 2));
     }},
    {"TruncatedToHalf",
     [](const fs::path& file) {
       writeRealStore(file);
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"TruncatedInsideHeader",
     [](const fs::path& file) {
       writeRealStore(file);
       fs::resize_file(file, 60);
     }},
    {"ScrambledPageFoundOnlyByQuickCheck",
     [](const fs::path& file) {
       writeRealStore(file);
       overwriteBytes(file, 4 * 4096 + 200, std::string(800, '\xff'));
     }},
    {"TableWithTextValues",
     [](const fs::path& file) {
       runSql(file, R"(CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
                       INSERT INTO "values" VALUES ('a', 'b'))");
     }},
    {"TableWhoseKeyIsNotUnique",
     [](const fs::path& file) {
       runSql(file, R"(CREATE TABLE "values"(key TEXT NOT NULL, value INTEGER NOT NULL))");
     }},
    {"RandomBytesWithARandomLogBeside",
     [](const fs::path& file) {
       writeBytes(file, randomBytes(4096, 3));
       writeBytes(file.string() + "-wal", randomBytes(4096, 4));
     }},
    {"WrongTableStillInTheLogOfAKilledWriter",
     [](const fs::path& file) {
       inChild([&] {
         sqlite3* db = nullptr;
         sqlite3_open(file.c_str(), &db);
         sqlite3_exec(db, R"(PRAGMA journal_mode=WAL; CREATE TABLE "values"(key TEXT, value TEXT);
                             INSERT INTO "values" VALUES ('a', 'b'))",
                      nullptr, nullptr, nullptr);
         _exit(0);  // the table is only in the log
       });
       ASSERT_TRUE(fs::exists(file.string() + "-wal"));
     }},
    {"TableWithAnExtraColumn",
     [](const fs::path& file) {
       runSql(file, R"(CREATE TABLE "values"(key TEXT PRIMARY KEY NOT NULL,
                       value INTEGER NOT NULL, note TEXT))");
     }},
};

class DamagedStore : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsSetAsideWithItsBytesAndAFreshStoreWorks) {
  fs::create_directories(file().parent_path());
  GetParam().damage(file());
  // The database and any log beside it, as they were found.
  std::vector<std::pair<std::string, std::string>> found;
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const fs::path path = file().string() + suffix;
    if (fs::exists(path)) found.emplace_back(suffix, readBytes(path));
  }
  ASSERT_FALSE(found.empty() || found[0].second.empty());

  {
    SqliteStore store(file());
    ASSERT_TRUE(store.setAside());
    const fs::path aside = store.setAsidePath().value();
    EXPECT_EQ(aside.parent_path(), file().parent_path());
    EXPECT_EQ(aside.filename().string().rfind("store.db.damaged-", 0), 0u) << aside;
    for (const auto& [suffix, bytes] : found) {
      EXPECT_TRUE(readBytes(aside.string() + suffix) == bytes) << "'" << suffix << "' differs";
    }
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.empty());
    store.set("after", 1);
  }
  SqliteStore reopened(file());
  EXPECT_FALSE(reopened.setAside());
  EXPECT_EQ(reopened.get("after"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                           return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// What can still be read of a damaged file goes on in the fresh store.

// A closed store of five values, the values found by a plain scan even once damaged.
const Values kFive = {
    {"location", 12}, {"page", 1100}, {"count", 9}, {"selection", 4}, {"poster", 1}};

int indexRootPage(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &statement,
                     nullptr);
  const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return page;
}

struct SalvageCase {
  const char* name;
  std::function<void(const fs::path&)> damage;
  Values readable;        // what the salvage is given
  Values stored = kFive;  // what the store held before the damage
};

// A progress store as the game writes it, closed: the table on page 2, its key index on page 3.
const Values kProgress = {{"My_CurrentLocation", 12},
                          {"My_CurrentPage", 1100},
                          {"My_ShirtCount", 9},
                          {"My_ShirtSelection", 4},
                          {"My_LostPoster", 1}};

// Where `text` is last found in the file: in the index page, the last page of a small store.
std::size_t lastFound(const fs::path& file, const std::string& text) {
  const std::size_t at = readBytes(file).rfind(text);
  EXPECT_NE(at, std::string::npos) << text;
  return at;
}

// The index records end with the row they point to, one byte in a small store.
void swapRows(const fs::path& file, const std::string& a, const std::string& b) {
  std::string bytes = readBytes(file);
  std::swap(bytes[lastFound(file, a) + a.size()], bytes[lastFound(file, b) + b.size()]);
  writeBytes(file, bytes);
}

const SalvageCase kSalvageCases[] = {
    {"IndexPageScrambled",
     [](const fs::path& file) {
       const int page = indexRootPage(file);
       ASSERT_GT(page, 1);
       overwriteBytes(file, static_cast<std::size_t>(page - 1) * 4096, randomBytes(4096, 8));
     },
     kFive},
    {"FirstSixteenBytesOverwritten",
     [](const fs::path& file) { overwriteBytes(file, 0, std::string(16, 'x')); }, kFive},
    {"NothingReadable", [](const fs::path& file) { writeBytes(file, randomBytes(8192, 9)); }, {}},
    // A damaged key index over a sound table: looked up through the index, keys go missing or
    // answer with another key's value, so the opening check must compare the index with the
    // table; the values the table holds all go on.
    {"SixteenBytesAtTheEndOfTheIndexPage",
     [](const fs::path& file) {
       overwriteBytes(file, static_cast<std::size_t>(indexRootPage(file)) * 4096 - 16,
                      std::string(16, '\xff'));
     },
     kProgress, kProgress},
    {"AKeyMisspeltInTheIndex",
     [](const fs::path& file) { overwriteBytes(file, lastFound(file, "My_ShirtCount") + 12, "u"); },
     kProgress, kProgress},
    {"AKeyOutOfOrderInTheIndex",
     [](const fs::path& file) { overwriteBytes(file, lastFound(file, "My_ShirtCount") + 3, "A"); },
     kProgress, kProgress},
    {"TwoKeysPointingAtEachOthersRows",
     [](const fs::path& file) { swapRows(file, "My_ShirtCount", "My_ShirtSelection"); }, kProgress,
     kProgress},
    {"AnEntryDroppedFromTheIndexPage",
     [](const fs::path& file) {
       const std::size_t cellCount = static_cast<std::size_t>(indexRootPage(file) - 1) * 4096 + 4;
       overwriteBytes(file, cellCount, std::string(1, static_cast<char>(kProgress.size() - 1)));
     },
     kProgress, kProgress},
};

class SalvagedStore : public SqliteStoreTest, public ::testing::WithParamInterface<SalvageCase> {};

TEST_P(SalvagedStore, StartsTheFreshStoreWithWhatTheSalvageMakesOfTheReadableValues) {
  fs::create_directories(file().parent_path());
  { SqliteStore(file()).setAll(GetParam().stored); }
  GetParam().damage(file());
  std::optional<Values> given;
  StderrCapture capture(dir_.path() / "stderr.txt");
  {
    SqliteStore store(file(), [&](const Values& readable) {
      given = readable;
      Values kept;
      for (const auto& [key, value] : readable) {
        if (key != "poster") kept.emplace_back(key, value * 2);
      }
      return kept;
    });
    ASSERT_TRUE(store.setAside());
    EXPECT_TRUE(store.persistent());
  }
  const std::string said = capture.text();
  EXPECT_EQ(lineCount(said), 1) << said;
  ASSERT_TRUE(given.has_value());
  Values sorted = *given, expected = GetParam().readable;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);

  SqliteStore reopened(file());
  EXPECT_FALSE(reopened.setAside());
  for (const auto& [key, value] : GetParam().readable) {
    if (key == "poster") {
      EXPECT_EQ(reopened.get(key), std::nullopt);
    } else {
      EXPECT_EQ(reopened.get(key), value * 2) << key;
      EXPECT_NE(said.find(key + "=" + std::to_string(value * 2)), std::string::npos) << said;
    }
  }
  EXPECT_EQ(reopened.empty(), GetParam().readable.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SalvagedStore, ::testing::ValuesIn(kSalvageCases),
                         [](const ::testing::TestParamInfo<SalvageCase>& info) {
                           return info.param.name;
                         });

// A store that can be read but not written: the values are there for the run, writes live in
// memory, the file is left as it was, and one line says progress will not be kept. As root every
// file may be written, so the store is opened by an ordinary user.
TEST_F(SqliteStoreTest, ReadOnlyStoreInAReadOnlyFolderIsReadAndKeptInMemory) {
  fs::permissions(dir_.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directories(file().parent_path());
  { SqliteStore(file()).setAll(kFive); }
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
  const std::string before = readBytes(file());
  const fs::path said = dir_.path() / "stderr.txt";
  writeBytes(said, "");
  fs::permissions(said, fs::perms::all);
  const int status = inChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const int fd = open(said.c_str(), O_WRONLY | O_TRUNC);
    dup2(fd, STDERR_FILENO);
    SqliteStore store(file());
    bool ok = !store.persistent() && !store.setAside();
    for (const auto& [key, value] : kFive) ok = ok && store.get(key) == value;
    store.set("selection", 7);
    ok = ok && store.get("selection") == 7;
    _exit(ok ? 0 : 1);
  });
  fs::permissions(file().parent_path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not become an ordinary user";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = readBytes(said);
  EXPECT_EQ(lineCount(text), 1) << text;
  EXPECT_NE(text.find("will not be kept"), std::string::npos) << text;
  EXPECT_TRUE(readBytes(file()) == before);
  EXPECT_EQ(filesBeside(), std::vector<std::string>{"store.db"});
}

// A run that must not keep progress (another copy may be writing the same story): what is
// stored is read, every write lives in memory, the file is left as it was and nothing is made
// beside it, even where the folder could be written; one line says so.
TEST_F(SqliteStoreTest, OpenedToKeepNothingReadsTheStoreAndWritesNothing) {
  fs::create_directories(file().parent_path());
  { SqliteStore(file()).setAll(kFive); }
  const std::string before = readBytes(file());
  for (const bool damaged : {false, true}) {
    if (damaged) overwriteBytes(file(), 0, std::string(16, 'x'));
    const std::string found = readBytes(file());
    StderrCapture capture(dir_.path() / "stderr.txt");
    {
      SqliteStore store(file(), SqliteStore::ReadOnly{"because"},
                        [](const Values& readable) { return readable; });
      EXPECT_FALSE(store.persistent());
      EXPECT_FALSE(store.setAside());
      for (const auto& [key, value] : kFive) EXPECT_EQ(store.get(key), value) << key;
      store.set("selection", 7);
      store.setAll({{"new", 1}});
      EXPECT_EQ(store.get("selection"), 7);
      EXPECT_EQ(store.get("new"), 1);
    }
    const std::string said = capture.text();
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_EQ(said.rfind("mibbet-dorran: because; ", 0), 0u) << said;
    EXPECT_NE(said.find("will not be kept"), std::string::npos) << said;
    EXPECT_TRUE(readBytes(file()) == found);
    EXPECT_EQ(filesBeside(), std::vector<std::string>{"store.db"});
  }
  EXPECT_FALSE(readBytes(file()) == before);  // the second round did read a damaged file

  // Where there is no store yet, none is made.
  fs::remove(file());
  StderrCapture capture(dir_.path() / "stderr.txt");
  {
    SqliteStore store(file(), SqliteStore::ReadOnly{"because"});
    EXPECT_TRUE(store.empty());
    store.set("k", 1);
    EXPECT_EQ(store.get("k"), 1);
  }
  EXPECT_EQ(lineCount(capture.text()), 1);
  EXPECT_TRUE(filesBeside().empty());
}

TEST_F(SqliteStoreTest, EachDamagedStoreIsKeptUnderItsOwnName) {
  fs::create_directories(file().parent_path());
  std::vector<std::pair<fs::path, std::string>> kept;
  for (unsigned seed : {5u, 6u, 7u}) {
    writeBytes(file(), randomBytes(4096, seed));
    const std::string original = readBytes(file());
    SqliteStore store(file());
    ASSERT_TRUE(store.setAside());
    kept.emplace_back(*store.setAsidePath(), original);
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_TRUE(readBytes(kept[i].first) == kept[i].second) << kept[i].first;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(kept[i].first, kept[j].first);
  }
}

TEST_F(SqliteStoreTest, UnwritableFolderFallsBackToMemoryAndSaysSoOnce) {
  writeBytes(dir_.path() / "progress", "a file where the folder should be");
  StderrCapture capture(dir_.path() / "stderr.txt");
  SqliteStore store(file());
  EXPECT_FALSE(store.persistent());
  EXPECT_FALSE(store.setAside());
  EXPECT_TRUE(store.empty());
  store.set("k", 1);
  store.setAll({{"j", 2}});
  EXPECT_EQ(store.get("k"), 1);
  EXPECT_EQ(store.get("j"), 2);
  const std::string said = capture.text();
  EXPECT_EQ(lineCount(said), 1) << said;
  EXPECT_NE(said.find("will not be kept"), std::string::npos) << said;
}

// A damaged file in a folder that cannot be written cannot be set aside: what can still be read
// of it serves the run from memory.
TEST_F(SqliteStoreTest, DamagedStoreInAReadOnlyFolderKeepsWhatCanBeReadForTheRun) {
  fs::permissions(dir_.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::create_directories(file().parent_path());
  { SqliteStore(file()).setAll(kFive); }
  overwriteBytes(file(), 0, std::string(16, 'x'));
  fs::permissions(file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
  const int status = inChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    SqliteStore store(file(), [](const Values& readable) { return readable; });
    bool ok = !store.persistent() && !store.setAside();
    for (const auto& [key, value] : kFive) ok = ok && store.get(key) == value;
    _exit(ok ? 0 : 1);
  });
  fs::permissions(file().parent_path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_NE(WEXITSTATUS(status), 3) << "could not become an ordinary user";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---------------------------------------------------------------------------------------------
// Durability and faults while running.

struct KillCase {
  const char* name;
  std::function<void(KeyValueStore&)> write;
  bool by_signal;  // SIGKILL rather than _exit
};

class KilledWriter : public SqliteStoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledWriter, KeepsWhatWasWrittenBeforeTheProcessDied) {
  { SqliteStore(file()).set("before", 1); }
  const int status = inChild([&] {
    SqliteStore store(file());  // never closed: the process dies holding it
    GetParam().write(store);
    if (GetParam().by_signal) raise(SIGKILL);
    _exit(0);
  });
  if (GetParam().by_signal) {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  } else {
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  SqliteStore store(file());
  EXPECT_FALSE(store.setAside());
  EXPECT_EQ(store.get("before"), 1);
  EXPECT_EQ(store.get("one"), 10);
  EXPECT_EQ(store.get("two"), 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledWriter,
                         ::testing::Values(KillCase{"SetsThenExit",
                                                    [](KeyValueStore& store) {
                                                      store.set("one", 10);
                                                      store.set("two", 20);
                                                    },
                                                    false},
                                           KillCase{"SetAllThenExit",
                                                    [](KeyValueStore& store) {
                                                      store.setAll({{"one", 10}, {"two", 20}});
                                                    },
                                                    false},
                                           KillCase{"SetsThenSigkill",
                                                    [](KeyValueStore& store) {
                                                      store.set("one", 10);
                                                      store.set("two", 20);
                                                    },
                                                    true}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                           return info.param.name;
                         });

struct TooBigCase {
  const char* name;
  std::function<void(KeyValueStore&)> write;
  std::vector<std::string> never_saved;
};

Values manyValues() {
  Values values;
  for (int i = 0; i < 5000; ++i) values.emplace_back("batch-" + std::to_string(i), i);
  return values;
}

const TooBigCase kTooBigCases[] = {
    {"SetAllOfManyValues",
     [](KeyValueStore& store) { store.setAll(manyValues()); },
     {"batch-0", "batch-2500", "batch-4999"}},
    {"SetOfAHugeKey",
     [](KeyValueStore& store) { store.set(std::string(1 << 20, 'h'), 1); },
     {std::string(1 << 20, 'h')}},
};

class FullDisk : public SqliteStoreTest, public ::testing::WithParamInterface<TooBigCase> {};

// A file size limit stands in for a full disk: writes past it fail as they would on one.
TEST_P(FullDisk, AFailedWriteSavesNothingOfItAndTheStoreWorksAgainOnceThereIsRoom) {
  { SqliteStore(file()).set("kept", 7); }
  const fs::path said = dir_.path() / "stderr.txt";
  const int status = inChild([&] {
    const int fd = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    SqliteStore store(file());
    std::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of killing the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    GetParam().write(store);
    GetParam().write(store);  // a second failure says nothing more
    const bool still_reads = store.get("kept") == 7;
    limit.rlim_cur = unlimited;  // room on the disk again
    setrlimit(RLIMIT_FSIZE, &limit);
    store.set("after", 8);
    _exit(still_reads ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string text = readBytes(said);
  EXPECT_EQ(lineCount(text), 1) << text;

  SqliteStore store(file());
  EXPECT_FALSE(store.setAside());
  EXPECT_EQ(store.get("kept"), 7);
  EXPECT_EQ(store.get("after"), 8);
  for (const auto& key : GetParam().never_saved) {
    EXPECT_EQ(store.get(key), std::nullopt) << key.substr(0, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk, ::testing::ValuesIn(kTooBigCases),
                         [](const ::testing::TestParamInfo<TooBigCase>& info) {
                           return info.param.name;
                         });

TEST_F(SqliteStoreTest, RemovedFileIsReportedOnceAndTheStoreCarriesOn) {
  SqliteStore store(file());
  store.set("a", 1);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);

  StderrCapture capture(dir_.path() / "stderr.txt");
  store.set("b", 2);
  store.setAll({{"c", 3}});
  store.set("d", 4);
  const std::string said = capture.text();
  EXPECT_EQ(lineCount(said), 1) << said;
  EXPECT_NE(said.find("removed"), std::string::npos) << said;
  EXPECT_EQ(store.get("a"), 1);
}

}  // namespace
}  // namespace md
