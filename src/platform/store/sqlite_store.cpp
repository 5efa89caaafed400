#include "platform/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace md {
namespace {

namespace fs = std::filesystem;

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct Finalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// Resets a statement when a call is done with it, so no read stays open between calls.
class ResetAfter {
 public:
  explicit ResetAfter(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetAfter() { sqlite3_reset(statement_); }
  ResetAfter(const ResetAfter&) = delete;
  ResetAfter& operator=(const ResetAfter&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// "values" is an SQL keyword, hence the quotes wherever the table is named.
constexpr const char* kCreateTable =
    R"(CREATE TABLE IF NOT EXISTS "values"(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL))";

// The check a file passes before it is taken as the store. A quick check looks at the pages
// only: an index whose entries no longer match the table passes it, and then keys read as
// missing or answer with another key's value. The full check compares every index with its
// table, which on a store of a few pages costs next to nothing.
constexpr const char* kCheck = "PRAGMA integrity_check(1)";

// The files SQLite may keep beside the database; they belong with it wherever it goes.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Why a file could not be used as the store.
enum class Fault { kNone, kDamaged, kUnusable };

// Errors that say the file itself is bad, as opposed to the disk being full or locked by another
// copy of the program, where moving the file aside would lose good values.
bool isDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

// Runs `sql` and keeps the first column of its first row, if it has one.
int firstText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const Statement statement(raw);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(raw);
  if (code == SQLITE_ROW) {
    const unsigned char* column = sqlite3_column_text(raw, 0);
    text = column ? reinterpret_cast<const char*>(column) : "";
  }
  return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

// The table, if there is one yet, must be exactly what kCreateTable makes: anything else was
// written by something else.
bool absentOrOurs(sqlite3* db) {
  struct Column {
    const char* name;
    const char* type;
    int not_null;
    int primary_key;
  };
  static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, R"(PRAGMA table_info("values"))", -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  const Statement statement(raw);
  auto text = [raw](int column) {
    const unsigned char* value = sqlite3_column_text(raw, column);
    return value ? reinterpret_cast<const char*>(value) : "";
  };
  std::size_t seen = 0;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    if (seen == std::size(kColumns)) return false;
    const Column& want = kColumns[seen++];
    if (sqlite3_stricmp(text(1), want.name) != 0 || sqlite3_stricmp(text(2), want.type) != 0 ||
        sqlite3_column_int(raw, 3) != want.not_null ||
        sqlite3_column_int(raw, 5) != want.primary_key) {
      return false;
    }
  }
  return seen == 0 || seen == std::size(kColumns);
}

// "saving failed (<what SQLite said>)", for a report.
std::string failed(const char* doing, sqlite3* db) {
  return std::string(doing) + " failed (" + (db ? sqlite3_errmsg(db) : "no database") + ")";
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool taken(const fs::path& name) {
  std::error_code error;
  if (fs::exists(name, error)) return true;
  for (const char* companion : kCompanions) {
    if (fs::exists(name.string() + companion, error)) return true;
  }
  return false;
}

// Moves a damaged store and its companions to <name>.damaged-<UTC time>, adding -2, -3, ... when
// that name is taken, so nothing earlier is overwritten and a person can still inspect it.
std::optional<fs::path> moveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const fs::path aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (taken(aside)) continue;
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) return std::nullopt;
    for (const char* companion : kCompanions) {
      // Same folder as the rename that just worked. A log left behind would be replayed into
      // the fresh store, so it must not stay beside it.
      const fs::path from = file.string() + companion;
      if (fs::exists(from, error)) fs::rename(from, aside.string() + companion, error);
    }
    return aside;
  }
  return std::nullopt;
}

// Every integer value under a text key that a plain scan of the table reaches. The scan takes
// the table itself, never its index, so a damaged index hides nothing; it stops at the first
// damaged page of the table, keeping what came before.
SqliteStore::Values scanValues(sqlite3* db) {
  SqliteStore::Values values;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, R"(SELECT key, value FROM "values" NOT INDEXED)", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return values;
  }
  const Statement statement(raw);
  while (sqlite3_step(raw) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 0) != SQLITE_TEXT ||
        sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
      continue;
    }
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    values.emplace_back(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0))),
                        sqlite3_column_int64(raw, 1));
  }
  return values;
}

// A file name as an SQLite URI, every byte that could mean something there escaped.
std::string fileUri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri + "?" + query;
}

// The values of a store that can be read but not written, or nothing when it cannot be read
// either. A folder that cannot be written leaves no room for the log's index, and then only an
// opening that takes the file as never changing can read it.
std::optional<SqliteStore::Values> readOnly(const fs::path& file) {
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(fileUri(file, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const Db db(raw);
    std::string check;
    if (opened != SQLITE_OK || firstText(raw, kCheck, check) != SQLITE_OK || check != "ok") {
      continue;
    }
    return scanValues(raw);
  }
  return std::nullopt;
}

// How a copy of a store is read.
enum class Reading {
  kSound,    // only a copy that passes the opening checks, every value
  kSalvage,  // what a scan can still reach, the format's name in the header put back first
};

// The values of a copy of the store made in a folder of its own (its log with it), so that
// nothing is written or made beside the file: neither beside one about to be set aside nor
// beside one that must be left as it is. A salvaging copy gets the file's first bytes, which
// name the format, put back: a file whose only damage is there reads whole.
std::optional<SqliteStore::Values> readCopy(const fs::path& file, Reading reading) {
  constexpr std::uintmax_t kLargest = 64u << 20;  // far beyond any store of progress
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size < 100 || size > kLargest) return std::nullopt;
  std::string pattern = (fs::temp_directory_path(error) / "md-store-copy-XXXXXX").string();
  if (error || mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  const fs::path dir = pattern;
  struct Remove {
    fs::path dir;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } const remove{dir};

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  if (bytes.size() < 100) return std::nullopt;
  if (reading == Reading::kSalvage) std::copy(kMagic, kMagic + sizeof kMagic, bytes.begin());
  const fs::path copy = dir / "store.db";
  std::ofstream(copy, std::ios::binary) << bytes;
  fs::copy_file(file.string() + "-wal", copy.string() + "-wal", error);

  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const Db db(raw);
  if (opened != SQLITE_OK) return std::nullopt;
  if (reading == Reading::kSound) {
    std::string check;
    if (firstText(raw, kCheck, check) != SQLITE_OK || check != "ok" || !absentOrOurs(raw)) {
      return std::nullopt;
    }
  }
  return scanValues(raw);
}

SqliteStore::Values salvageValues(const fs::path& file) {
  return readCopy(file, Reading::kSalvage).value_or(SqliteStore::Values{});
}

}  // namespace

struct SqliteStore::Connection {
  Db db;
  Statement read, write, any, begin, commit, rollback;

  // Opens `name` as the store, or says why it cannot be used.
  static std::unique_ptr<Connection> open(const std::string& name, Fault& fault, std::string& why);

  bool run(sqlite3_stmt* statement) const {
    const ResetAfter reset(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
  }

  bool put(std::string_view key, std::int64_t value) const {
    sqlite3_stmt* statement = write.get();
    bindKey(statement, key);
    sqlite3_bind_int64(statement, 2, value);
    return run(statement);
  }

  static void bindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind SQL NULL rather than the empty key. Keys are always bound, never
    // pasted into the SQL text.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
  }
};

std::unique_ptr<SqliteStore::Connection> SqliteStore::Connection::open(const std::string& name,
                                                                       Fault& fault,
                                                                       std::string& why) {
  auto connection = std::make_unique<Connection>();
  sqlite3* db = nullptr;
  const int opened =
      sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection->db.reset(db);  // a handle comes back even when opening fails, and must be closed
  auto fail = [&](int code, std::string message) {
    fault = isDamage(code) ? Fault::kDamaged : Fault::kUnusable;
    why = std::move(message);
    return nullptr;
  };
  auto failSqlite = [&](int code) { return fail(code, db ? sqlite3_errmsg(db) : "out of memory"); };
  if (opened != SQLITE_OK) return failSqlite(opened);
  // Another copy of the program holding the file waits a moment instead of failing at once.
  sqlite3_busy_timeout(db, 1000);
  // Until the checks pass, closing must not fold a log into a file that may be set aside.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // A file that is not a database fails here, with SQLITE_NOTADB, before anything is written.
  std::string check;
  if (const int code = firstText(db, kCheck, check); code != SQLITE_OK) return failSqlite(code);
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');  // reported on one line
    return fail(SQLITE_CORRUPT, "integrity_check: " + check);
  }

  // Checked before anything is written, so a file set aside keeps the bytes it was found with.
  if (!absentOrOurs(db)) return fail(SQLITE_FORMAT, "its table is not the store's");

  // WAL: a commit is one sync of the log, where DELETE syncs journal, database and folder; in
  // bench/platform_store.cpp a set took about 0.2 ms against 1.3 ms. The cost is that WAL does not
  // notice its file being removed, so writes check for that themselves (checkNotMoved).
  // synchronous=FULL syncs the log at every commit, so a set survives power loss too.
  std::string mode;
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreateTable}) {
    if (const int code = firstText(db, sql, mode); code != SQLITE_OK) return failSqlite(code);
  }

  const std::pair<Statement*, const char*> statements[] = {
      {&connection->read, R"(SELECT value FROM "values" WHERE key = ?1)"},
      {&connection->write, R"(INSERT OR REPLACE INTO "values"(key, value) VALUES(?1, ?2))"},
      {&connection->any, R"(SELECT 1 FROM "values" LIMIT 1)"},
      {&connection->begin, "BEGIN IMMEDIATE"},
      {&connection->commit, "COMMIT"},
      {&connection->rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    if (code != SQLITE_OK) return failSqlite(code);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  fault = Fault::kNone;
  return connection;
}

SqliteStore::SqliteStore(std::filesystem::path file, Salvage salvage) : file_(std::move(file)) {
  std::error_code error;
  // A folder that cannot be made shows up as a store that cannot be opened, just below.
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
  const bool existed = fs::exists(file_, error);

  Fault fault = Fault::kNone;
  std::string why;
  connection_ = Connection::open(file_.string(), fault, why);
  if (connection_ && sqlite3_db_readonly(connection_->db.get(), "main") == 1) {
    // Opened, but every write would fail: a shirt picked would snap back at once.
    const Values values = scanValues(connection_->db.get());
    connection_.reset();
    fault = Fault::kUnusable;
    why = "it can be read but not written";
    if (keepReadOnly(values)) return;
  }
  if (!connection_ && fault == Fault::kUnusable && existed) {
    if (const auto values = readOnly(file_)) {
      why = "it can be read but not written";
      if (keepReadOnly(*values)) return;
    }
  }
  Values kept;
  if (!connection_ && fault == Fault::kDamaged && existed) {
    // Read before the move, while the file is where it was found; written once the fresh file
    // is made, so the child keeps what survived.
    if (salvage) kept = salvage(salvageValues(file_));
    set_aside_ = moveAside(file_);
    if (set_aside_) {
      connection_ = Connection::open(file_.string(), fault, why);
      std::cerr << "mibbet-dorran: " << file_.string() << " was damaged (" << why
                << "); kept it as " << set_aside_->string() << " and started a fresh store";
      if (connection_ && !kept.empty()) {
        setAll(kept);
        std::cerr << " holding what could still be read from it:";
        for (const auto& [key, value] : kept) std::cerr << ' ' << key << '=' << value;
      }
      std::cerr << '\n';
    } else {
      why += "; and it could not be moved aside";
    }
  }
  persistent_ = connection_ != nullptr;
  if (!persistent_) {
    // What could be read of a damaged file that could not be moved aside still serves this run.
    std::cerr << "mibbet-dorran: cannot keep a store at " << file_.string() << " (" << why
              << "); progress will not be kept after this run\n";
    keepInMemory(kept);
  }
}

SqliteStore::SqliteStore(std::filesystem::path file, const ReadOnly& mode, Salvage salvage)
    : file_(std::move(file)) {
  std::error_code error;
  const bool existed = fs::exists(file_, error);
  Values values;
  if (existed) {
    if (auto read = readCopy(file_, Reading::kSound)) {
      values = std::move(*read);
    } else if (salvage) {
      values = salvage(salvageValues(file_));
    }
  }
  std::cerr << "mibbet-dorran: " << mode.why << "; "
            << (existed ? "the progress in " + file_.string() + " is shown, but " : "")
            << "progress will not be kept after this run\n";
  keepInMemory(values);
}

bool SqliteStore::keepReadOnly(const Values& values) {
  std::cerr << "mibbet-dorran: " << file_.string()
            << " can be read but not written; the progress in it is shown, but progress will "
               "not be kept after this run\n";
  keepInMemory(values);
  return connection_ != nullptr;
}

void SqliteStore::keepInMemory(const Values& values) {
  Fault fault = Fault::kNone;
  std::string why;
  persistent_ = false;
  connection_ = Connection::open(":memory:", fault, why);
  setAll(values);
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::empty() const {
  if (!connection_) return true;
  sqlite3_stmt* statement = connection_->any.get();
  const ResetAfter reset(statement);
  const int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    reportOnce(failed("reading", connection_->db.get()));
  }
  return code != SQLITE_ROW;
}

std::optional<std::int64_t> SqliteStore::get(std::string_view key) const {
  if (!connection_) return std::nullopt;
  sqlite3_stmt* statement = connection_->read.get();
  const ResetAfter reset(statement);
  Connection::bindKey(statement, key);
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(statement, 0);
  }
  if (code != SQLITE_DONE) reportOnce(failed("reading", connection_->db.get()));
  return std::nullopt;
}

void SqliteStore::set(std::string_view key, std::int64_t value) {
  if (!connection_) return;
  checkNotMoved();
  // An autocommit statement: durable once it returns.
  if (!connection_->put(key, value)) reportOnce(failed("saving", connection_->db.get()));
}

void SqliteStore::setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) {
  if (!connection_ || values.empty()) return;
  checkNotMoved();
  const Connection& connection = *connection_;
  bool saved = connection.run(connection.begin.get());
  for (auto value = values.begin(); saved && value != values.end(); ++value) {
    saved = connection.put(value->first, value->second);
  }
  saved = saved && connection.run(connection.commit.get());
  if (!saved) {
    reportOnce(failed("saving", connection.db.get()));  // before the rollback clears the error
    // SQLite rolls back by itself after most failures; this covers the rest, so the next set is
    // not left inside a transaction that never commits.
    connection.run(connection.rollback.get());
  }
}

void SqliteStore::checkNotMoved() const {
  int moved = 0;
  sqlite3_file_control(connection_->db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (moved) reportOnce("the file was removed or renamed while open");
}

void SqliteStore::reportOnce(std::string_view problem) const {
  if (reported_) return;
  reported_ = true;
  std::cerr << "mibbet-dorran: store " << file_.string() << ": " << problem
            << "; carrying on, but progress may not be kept\n";
}

}  // namespace md
