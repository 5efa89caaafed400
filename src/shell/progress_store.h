#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/key_value_store.h"

namespace md {

// The child's progress, "MibbetDorranFile3": where Dorran stands, the page to resume, the shirts
// won and worn, and the poster. Every write reaches storage before it returns.
class ProgressStore {
 public:
  static constexpr const char* kName = "MibbetDorranFile3";
  static constexpr const char* kLocation = "My_CurrentLocation";
  static constexpr const char* kPage = "My_CurrentPage";
  static constexpr const char* kShirtCount = "My_ShirtCount";
  static constexpr const char* kShirtSelection = "My_ShirtSelection";
  static constexpr const char* kLostPoster = "My_LostPoster";

  using Values = std::vector<std::pair<std::string, std::int64_t>>;

  // Writes the defaults, all together, into a store that holds nothing at all.
  ProgressStore(KeyValueStore& store, std::ostream& trace);

  // What a damaged store's readable values give a fresh one: the five keys that hold a value in
  // their range, and the defaults beside them for those that do not, so a child keeps every
  // step of progress that survived. Nothing when nothing survived, which leaves the fresh store
  // to its defaults.
  static Values salvage(const Values& readable);
  // Whether `value` is one that `key` can hold.
  static bool inRange(const std::string& key, std::int64_t value);

  void setValFN(const std::string& key, std::int64_t value);
  // An absent key gives nothing, which equals no number.
  std::optional<std::int64_t> getValFN(const std::string& key) const;
  // Adds one, and says so on the trace.
  void addVal(const std::string& key);

 private:
  KeyValueStore& store_;
  std::ostream& trace_;
};

}  // namespace md
