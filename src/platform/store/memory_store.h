#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"

namespace md {

// Values held for the life of the object only: for tests of the layers that use a store.
class MemoryStore final : public KeyValueStore {
 public:
  bool empty() const override { return values_.empty(); }

  std::optional<std::int64_t> get(std::string_view key) const override {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  void set(std::string_view key, std::int64_t value) override {
    values_.insert_or_assign(std::string(key), value);
  }

  void setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) override {
    for (const auto& [key, value] : values) values_.insert_or_assign(key, value);
  }

 private:
  std::map<std::string, std::int64_t, std::less<>> values_;  // less<> finds by string_view
};

}  // namespace md
