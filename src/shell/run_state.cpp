#include "shell/run_state.h"

#include <string>

namespace md {

std::optional<int> RunState::byName(std::string_view name) const {
  struct Named {
    std::string_view name;
    const int RunState::*value;
  };
  static constexpr Named kValues[] = {
      {"My_ComeBack", &RunState::My_ComeBack},
      {"My_ComeBackMenu", &RunState::My_ComeBackMenu},
      {"My_MusicPlaying", &RunState::My_MusicPlaying},
      {"My_MapMusicPlaying", &RunState::My_MapMusicPlaying},
      {"My_RandomSpin", &RunState::My_RandomSpin},
      {"My_RemainingMoves", &RunState::My_RemainingMoves},
      {"My_LayerOrder", &RunState::My_LayerOrder},
      {"My_FirstRun", &RunState::My_FirstRun},
      {"My_FoxBox1", &RunState::My_FoxBox1},
      {"My_FoxBox2", &RunState::My_FoxBox2},
      {"My_FoxBox3", &RunState::My_FoxBox3},
      {"My_FoxBoxSolved", &RunState::My_FoxBoxSolved},
      {"My_ToyStoreSolved", &RunState::My_ToyStoreSolved},
      {"My_AppleCount", &RunState::My_AppleCount},
      {"My_NutCount", &RunState::My_NutCount},
      {"My_NextArrowYgo", &RunState::My_NextArrowYgo},
  };
  for (const auto& v : kValues) {
    if (v.name == name) return this->*v.value;
  }
  constexpr std::string_view kNote = "My_CatNote";
  if (name.size() == kNote.size() + 1 && name.substr(0, kNote.size()) == kNote) {
    const int n = name.back() - '0';
    if (n >= 1 && n <= 8) return My_CatNote[n - 1];
  }
  return std::nullopt;
}

}  // namespace md
