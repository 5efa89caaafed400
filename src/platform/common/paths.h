#pragma once

#include <filesystem>

namespace md {

// The folder of the program's art, scene files and texts: <prefix>/share/mibbet-dorran/assets
// beside an installed program; in the build tree, a link of that name to the source's assets.
std::filesystem::path assetDir();
// The folder of what the build generates (narration, sounds, their manifest, generated art).
std::filesystem::path generatedDir();

}  // namespace md
