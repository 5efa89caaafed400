#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"

namespace md {

// Integer values by key in one SQLite file. A damaged file is moved aside, for a person to look
// at, and a fresh store takes its place, holding what `salvage` makes of the values that could
// still be read from it. A file that can be read but not written is read, and its values live
// in memory for this run; when no file can be used at all, the store starts empty in memory.
// Faults are reported on standard error, one line at opening, and never thrown.
class SqliteStore final : public KeyValueStore {
 public:
  using Values = std::vector<std::pair<std::string, std::int64_t>>;
  // Given the integer values still readable in a damaged file, the values to start afresh with.
  using Salvage = std::function<Values(const Values& readable)>;

  // Without a salvage, a damaged file's values are all left behind in the file set aside.
  explicit SqliteStore(std::filesystem::path file, Salvage salvage = {});
  // For a run that must not keep progress: the file's values (or what `salvage` makes of what
  // can be read of a damaged one) serve the run from memory; nothing is written to the file or
  // made beside it. One line says so, starting with `why`.
  struct ReadOnly {
    std::string why;
  };
  SqliteStore(std::filesystem::path file, const ReadOnly& mode, Salvage salvage = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool empty() const override;
  std::optional<std::int64_t> get(std::string_view key) const override;
  void set(std::string_view key, std::int64_t value) override;
  void setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) override;

  // Whether a damaged file was found at opening, and where it was moved to.
  bool setAside() const { return set_aside_.has_value(); }
  std::optional<std::filesystem::path> setAsidePath() const { return set_aside_; }
  // False when the values live in memory only and will be lost at exit.
  bool persistent() const { return persistent_; }

 private:
  struct Connection;

  // The values read from a file that cannot be the store, held in memory for this run.
  void keepInMemory(const Values& values);
  // The same for a file that can be read but not written, saying so; false when not even
  // memory could hold them.
  bool keepReadOnly(const Values& values);

  // Tells standard error about a fault at run time, once per store so a failing disk does not
  // flood the log.
  void reportOnce(std::string_view problem) const;
  // Warns once when the file was removed or renamed under the open store.
  void checkNotMoved() const;

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  std::optional<std::filesystem::path> set_aside_;
  bool persistent_ = false;
  mutable bool reported_ = false;
};

}  // namespace md
