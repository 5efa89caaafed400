#include "pages/drag_table.h"

#include <gtest/gtest.h>

#include <set>

namespace md {
namespace {

TEST(DragTable, NamesEachItemOnceAndItsLimitsAreLinesOrRectangles) {
  std::set<std::string> seen;
  for (const auto& r : dragTable()) {
    EXPECT_TRUE(seen.insert(std::string(r.page) + "." + std::string(r.item)).second) << r.item;
    if (r.limit) {
      EXPECT_TRUE(r.limit->width == 0 || r.limit->height == 0) << r.item;
    }
    // Every item judged by a threshold runs on a line.
    if (r.test == DropTest::Threshold) {
      EXPECT_TRUE(r.limit.has_value()) << r.item;
    }
  }
  EXPECT_EQ(dragRow("Page1400", "Cloud3").centreLock,
            false);  // the one cloud that keeps its offset
  EXPECT_EQ(dragRow("Page100", "Bucket").limit->bottom(), 537);  // it can only be lifted
  EXPECT_THROW(dragRow("Page100", "Frog"), std::out_of_range);
}

}  // namespace
}  // namespace md
