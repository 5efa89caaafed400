#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/key_value_store.h"

namespace md {

// Integer values by key in the browser's storage for the site, under one item named after the
// store: a JSON object, written whole at every write (the browser writes an item at once and
// whole). A damaged item is kept aside under "NAME.damaged" and a fresh one holds what
// `salvage` makes of the values still readable in it. Where the browser refuses to keep
// anything (a private window, storage refused or full), the values live for the visit and the
// page says so once, quietly. Faults never reach the game.
class WebStore final : public KeyValueStore {
 public:
  using Values = std::vector<std::pair<std::string, std::int64_t>>;
  using Salvage = std::function<Values(const Values& readable)>;

  explicit WebStore(std::string name, Salvage salvage = {});

  bool empty() const override { return values_.empty(); }
  std::optional<std::int64_t> get(std::string_view key) const override;
  void set(std::string_view key, std::int64_t value) override;
  void setAll(const std::vector<std::pair<std::string, std::int64_t>>& values) override;

  // The values a stored item holds, and whether it was whole; for the salvage of a damaged one,
  // every key whose whole-number value can still be read.
  static bool parse(const std::string& text, std::map<std::string, std::int64_t>& out);

 private:
  void write();

  std::string name_;
  std::map<std::string, std::int64_t, std::less<>> values_;
  bool told_ = false;  // the page said once that nothing is kept
};

}  // namespace md
