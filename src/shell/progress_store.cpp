#include "shell/progress_store.h"

#include <algorithm>

#include "shell/game.h"

namespace md {
namespace {

const ProgressStore::Values kDefaults = {{ProgressStore::kLocation, 0},
                                         {ProgressStore::kPage, 0},
                                         {ProgressStore::kShirtCount, 1},
                                         {ProgressStore::kShirtSelection, 1},
                                         {ProgressStore::kLostPoster, 0}};

}  // namespace

ProgressStore::ProgressStore(KeyValueStore& store, std::ostream& trace)
    : store_(store), trace_(trace) {
  if (store_.empty()) store_.setAll(kDefaults);
}

bool ProgressStore::inRange(const std::string& key, std::int64_t value) {
  if (key == kLocation) return value >= 0 && value <= 30;
  if (key == kPage) return !pageLabel(value).empty();
  if (key == kShirtCount || key == kShirtSelection) return value >= 1 && value <= 30;
  if (key == kLostPoster) return value == 0 || value == 1;
  return false;
}

ProgressStore::Values ProgressStore::salvage(const Values& readable) {
  Values kept;
  bool any = false;
  for (const auto& entry : kDefaults) {
    // Named apart from the pair: a lambda cannot capture a structured binding in every compiler.
    const std::string& key = entry.first;
    const auto fallback = entry.second;
    const auto found = std::find_if(readable.begin(), readable.end(), [&](const auto& value) {
      return value.first == key && inRange(key, value.second);
    });
    any = any || found != readable.end();
    kept.emplace_back(key, found != readable.end() ? found->second : fallback);
  }
  if (!any) kept.clear();
  return kept;
}

void ProgressStore::setValFN(const std::string& key, std::int64_t value) { store_.set(key, value); }

std::optional<std::int64_t> ProgressStore::getValFN(const std::string& key) const {
  return store_.get(key);
}

void ProgressStore::addVal(const std::string& key) {
  // An absent key counts from nothing: the value written is 1.
  store_.set(key, store_.get(key).value_or(0) + 1);
  trace_ << key << " increased " << std::endl;
}

}  // namespace md
