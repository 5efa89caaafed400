#pragma once

#include <filesystem>
#include <string>

namespace md {

struct StoreMove {
  std::filesystem::path folder;  // where the store is to be opened
  std::string problem;           // why it stayed behind, one line for a person; empty when moved
};

// Brings a store that an older version kept in folder `from` over to folder `to`: the database
// `fileName` and every file kept beside it under its name (SQLite's log, a damaged copy set
// aside), the database itself last, so that a move cut short is finished at the next start.
// Nothing in `to` is replaced: with a store there already, nothing moves. The older version's
// lock goes, and `from` with it once nothing else is left there. When a file cannot be moved,
// what was moved goes back and the store is used where it is. Never throws.
StoreMove moveStoreOver(const std::filesystem::path& from, const std::filesystem::path& to,
                        const std::string& fileName);

}  // namespace md
