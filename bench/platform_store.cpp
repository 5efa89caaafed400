#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A file store in a new folder under the system temporary folder, removed afterwards.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "md-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    store_.emplace(dir_ / "store.db");
  }
  ~TempStore() {
    store_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  md::SqliteStore& store() { return *store_; }

 private:
  fs::path dir_;
  std::optional<md::SqliteStore> store_;
};

// One value, synced to the disk before set returns.
void BM_DurableSet(benchmark::State& state) {
  TempStore temp;
  std::int64_t value = 0;
  for (auto _ : state) temp.store().set("pages-read", ++value);
}
BENCHMARK(BM_DurableSet)->Unit(benchmark::kMicrosecond);

// Several values in one durable commit, as when a turn saves the board.
void BM_DurableSetAll(benchmark::State& state) {
  TempStore temp;
  std::vector<std::pair<std::string, std::int64_t>> values;
  for (int i = 0; i < state.range(0); ++i) values.emplace_back("square-" + std::to_string(i), i);
  for (auto _ : state) {
    for (auto& value : values) ++value.second;
    temp.store().setAll(values);
  }
}
BENCHMARK(BM_DurableSetAll)->Arg(16)->Unit(benchmark::kMicrosecond);

// A read of one of a hundred keys.
void BM_Get(benchmark::State& state) {
  TempStore temp;
  std::vector<std::pair<std::string, std::int64_t>> values;
  for (int i = 0; i < 100; ++i) values.emplace_back("key-" + std::to_string(i), i);
  temp.store().setAll(values);
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().get("key-50"));
}
BENCHMARK(BM_Get)->Unit(benchmark::kNanosecond);

// Opening a progress store of five values, as at start-up, with the check that compares its key
// index with its table.
void BM_Open(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "md-store-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path file = fs::path(pattern) / "store.db";
  md::SqliteStore(file).setAll({{"My_CurrentLocation", 12},
                                {"My_CurrentPage", 1100},
                                {"My_ShirtCount", 9},
                                {"My_ShirtSelection", 4},
                                {"My_LostPoster", 1}});
  for (auto _ : state) benchmark::DoNotOptimize(md::SqliteStore(file).empty());
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
