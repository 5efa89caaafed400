#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace md {

// Integer values by key that outlive the run.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool empty() const = 0;
  virtual std::optional<std::int64_t> get(std::string_view key) const = 0;
  // Committed durably before it returns: a kill right after keeps the value.
  virtual void set(std::string_view key, std::int64_t value) = 0;
  // Several values in one durable commit.
  virtual void setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) = 0;
};

}  // namespace md
