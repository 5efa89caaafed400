#include "platform/common/paths.h"

#include <system_error>

namespace md {
namespace {

// The folder of the running program. No path of the machine it was built on is kept in it: an
// installed program and one in the build tree both find their data beside themselves.
std::filesystem::path exeDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path dataDir() { return (exeDir() / MD_DATA_FROM_BIN).lexically_normal(); }

}  // namespace

std::filesystem::path assetDir() { return dataDir() / "assets"; }

std::filesystem::path generatedDir() { return dataDir() / "generated"; }

}  // namespace md
