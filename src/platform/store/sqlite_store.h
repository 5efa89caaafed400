#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"

namespace md {

// Integer values by key in one SQLite file. A damaged file is moved aside, for a person to look
// at, and a fresh store takes its place. When no file can be written at all, the values live in
// memory for this run only. Faults are reported on standard error and never thrown.
class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::filesystem::path file);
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
