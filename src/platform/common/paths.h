#pragma once

#include <filesystem>

namespace md {

// The folder of the program's art and scene files: beside an installed program
// (<prefix>/share/mibbet-dorran/assets), else the source tree it was built from.
std::filesystem::path assetDir();
// The folder of what the build generates (narration, sounds, their manifest).
std::filesystem::path generatedDir();

}  // namespace md
