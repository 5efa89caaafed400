#pragma once

#include <string>
#include <vector>

namespace md {

enum class SoundKind { Music, Narration, Effect };

// One sound of the story: the handle the code knows it by and the asset it plays.
struct SoundEntry {
  std::string handle;
  std::string asset;
  SoundKind kind;
};

// Every sound the story plays, each once.
const std::vector<SoundEntry>& soundCatalogue();

// The pages that have two narrations of their own, A and B.
const std::vector<int>& narratedPageCodes();

}  // namespace md
