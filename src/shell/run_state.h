#pragma once

#include <optional>
#include <string_view>

namespace md {

// The run-time values: set at start-up, never stored.
struct RunState {
  int My_ComeBack = 0;
  int My_ComeBackMenu = 1;
  int My_MusicPlaying = 0;
  int My_MapMusicPlaying = 0;
  int My_RandomSpin = 1;
  int My_RemainingMoves = 0;
  int My_LayerOrder = 1;
  int My_FirstRun = 0;
  int My_FoxBox1 = 0;
  int My_FoxBox2 = 0;
  int My_FoxBox3 = 0;
  int My_FoxBoxSolved = 0;
  int My_ToyStoreSolved = 0;
  int My_AppleCount = 0;
  int My_CatNote[8] = {};
  int My_NutCount = 0;
  int My_NextArrowYgo = 685;

  // A value by its name ("My_FirstRun", "My_CatNote3"), or nothing when there is none.
  std::optional<int> byName(std::string_view name) const;
};

}  // namespace md
