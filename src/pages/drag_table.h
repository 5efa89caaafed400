#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "pages/drag_item.h"

namespace md {

// How a drag item's drop is judged.
enum class DropTest { Threshold, Overlap, Target, Coordinate, AlwaysMiss, AlwaysHit };

// One drag item of the story: the page it is on, how it follows the finger, its limit, how its
// drop is judged and how it goes home after a miss.
struct DragRow {
  std::string_view page;
  std::string_view item;
  bool centreLock;
  bool raise;
  std::optional<Rect> limit;
  DropTest test;
  DragReturn back;  // no coordinates where the page itself takes over
};

// Every drag item of every page, in page order.
const std::vector<DragRow>& dragTable();
// The row of one item; throws std::out_of_range naming it when there is none.
const DragRow& dragRow(std::string_view page, std::string_view item);

}  // namespace md
