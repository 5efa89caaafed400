#include "shell/progress_store.h"

namespace md {

ProgressStore::ProgressStore(KeyValueStore& store, std::ostream& trace)
    : store_(store), trace_(trace) {
  if (store_.empty()) {
    store_.setAll({{kLocation, 0}, {kPage, 0}, {kShirtCount, 1}, {kShirtSelection, 1},
                   {kLostPoster, 0}});
  }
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
