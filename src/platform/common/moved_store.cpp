#include "platform/common/moved_store.h"

#include <system_error>
#include <vector>

namespace md {

namespace fs = std::filesystem;

StoreMove moveStoreOver(const fs::path& from, const fs::path& to, const std::string& fileName) {
  std::error_code ec;
  if (!fs::exists(from / fileName, ec) || fs::exists(to / fileName, ec)) return {to, {}};
  // The files beside the database first: a log moved without its database is found again by
  // the next start, while a database moved without its log would lose what the log holds.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != fileName && name.starts_with(fileName)) files.push_back(entry.path());
  }
  if (ec) return {from, "could not read " + from.string() + " (" + ec.message() + ")"};
  files.push_back(from / fileName);
  std::vector<fs::path> moved;
  for (const fs::path& file : files) {
    const fs::path target = to / file.filename();
    if (fs::exists(target, ec)) continue;  // kept where it is rather than written over
    fs::rename(file, target, ec);
    if (ec) {
      const std::string why = ec.message();
      for (const fs::path& back : moved) fs::rename(to / back.filename(), back, ec);
      return {from, "could not move " + file.string() + " to " + to.string() + " (" + why +
                        "); the progress is kept where it was"};
    }
    moved.push_back(file);
  }
  fs::path lock = from / fileName;
  fs::remove(lock.replace_extension(".lock"), ec);
  fs::remove(from, ec);  // only when empty: anything else in it is not ours to throw away
  return {to, {}};
}

}  // namespace md
