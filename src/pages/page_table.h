#pragma once

#include <span>
#include <string_view>

namespace md {

// How a page finds the next arrow at its entry.
enum class ArrowAtEntry { Waiting, SetWaiting, SlideDown };

// One row of the table every narrated page follows.
struct PageInfo {
  std::string_view label;  // the screen, and the name of the page object
  int code;                // stored under "My_CurrentPage" at entry
  int firstRun;            // written to My_FirstRun at entry; -1 leaves it as it is
  std::string_view next;   // where the next arrow leads
  bool mapMusic;           // the map loop starts at entry unless it plays
  bool handOver;           // leaving hands the music over to the menu song
  ArrowAtEntry arrow;
};

// Every row, in the order of the book.
std::span<const PageInfo> pageTable();

// The row of a page by its label; throws std::out_of_range for a label with none.
const PageInfo& pageInfo(std::string_view label);

}  // namespace md
