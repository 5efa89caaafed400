#include "platform/common/paths.h"

#include <system_error>

namespace md {
namespace {

std::filesystem::path exeDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path installed(const char* leaf) {
  const auto dir = exeDir();
  if (dir.empty()) return {};
  auto candidate = dir.parent_path() / "share" / "mibbet-dorran" / leaf;
  std::error_code ec;
  return std::filesystem::is_directory(candidate, ec) ? candidate : std::filesystem::path();
}

}  // namespace

std::filesystem::path assetDir() {
  auto dir = installed("assets");
  return dir.empty() ? std::filesystem::path(MD_ASSET_DIR) : dir;
}

std::filesystem::path generatedDir() {
  auto dir = installed("generated");
  return dir.empty() ? std::filesystem::path(MD_GENERATED_DIR) : dir;
}

}  // namespace md
