// The web build's data lies in the package the page loads, at one fixed place.
#include "platform/common/paths.h"

namespace md {

std::filesystem::path assetDir() { return "/data/assets"; }

std::filesystem::path generatedDir() { return "/data/generated"; }

}  // namespace md
