#include "pages/page_table.h"

#include <stdexcept>
#include <string>

namespace md {
namespace {

using A = ArrowAtEntry;

constexpr PageInfo kPages[] = {
    {"Page5", 0, 1, "Page6", false, true, A::SetWaiting},
    {"Page6", 6, 1, "Page7", true, true, A::SetWaiting},
    {"Page7", 7, 1, "Page1", true, true, A::SetWaiting},
    {"Page2", 2, -1, "Page1", false, false, A::Waiting},
    {"Page100", 100, 0, "Page1", false, false, A::Waiting},
    {"Page400", 400, 0, "Page1", false, false, A::Waiting},
    {"Page500", 500, 0, "Page1", false, false, A::Waiting},
    {"Page700", 700, 0, "Page1", false, false, A::Waiting},
    {"Page800", 800, 0, "Page1", false, false, A::Waiting},
    {"Page1000", 1000, 0, "Page1", false, false, A::Waiting},
    {"Page1100", 1100, 0, "Page1", false, false, A::Waiting},
    {"Page1200", 1200, 0, "Page1", false, false, A::Waiting},
    {"Page1400", 1400, 0, "Page1", false, false, A::Waiting},
    {"Page1600", 1600, 0, "Page1", false, false, A::Waiting},
    {"Page1700", 1700, 0, "Page1", false, false, A::Waiting},
    {"Page1800", 1800, 0, "Page1", false, false, A::Waiting},
    {"Page1900", 1900, 0, "Page1", false, false, A::Waiting},
    {"Page2000", 2000, 0, "Page1", false, false, A::Waiting},
    {"Page2100", 2100, 0, "Page1", false, false, A::Waiting},
    {"Page2200", 2200, 0, "Page1", false, false, A::Waiting},
    {"Page2300", 2300, 0, "Page1", false, false, A::Waiting},
    {"Page2400", 2400, 0, "Page1", false, false, A::Waiting},
    {"Page2600", 2600, 0, "Page1", false, false, A::Waiting},
    {"Page2800", 2800, 0, "Page1", false, false, A::Waiting},
    {"Page3000", 3000, 0, "Page3100", true, true, A::Waiting},
    {"Page3100", 3100, 0, "Page3200", true, true, A::SlideDown},
    {"Page3200", 3200, 0, "MainMenu", true, true, A::SlideDown},
};

}  // namespace

std::span<const PageInfo> pageTable() { return kPages; }

const PageInfo& pageInfo(std::string_view label) {
  for (const auto& p : kPages) {
    if (p.label == label) return p;
  }
  throw std::out_of_range("no narrated page " + std::string(label));
}

}  // namespace md
