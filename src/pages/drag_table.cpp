#include "pages/drag_table.h"

#include <stdexcept>
#include <string>

namespace md {
namespace {

using T = DropTest;
constexpr std::nullopt_t kFree = std::nullopt;
constexpr std::nullopt_t kStays = std::nullopt;

DragReturn to(std::optional<double> x, std::optional<double> y, double s, Easing e,
              const char* sound) {
  return {x, y, s, e, sound};
}

// A line along x at height y, across the whole page.
Rect across(double y) { return {0, y, 1154, 0}; }

std::vector<DragRow> build() {
  std::vector<DragRow> rows = {
      {"Page100", "Bucket", false, false, Rect{684, -97, 0, 634}, T::Threshold,
       to(684, 537, 0.5, ease::bounceOut, "BucketSound")},
      {"Page700", "Box1", false, false, Rect{255, -215, 0, 700}, T::Threshold,
       to(kStays, 485, 0.5, ease::bounceOut, "BucketSound")},
      {"Page700", "Box2", false, false, Rect{580, -215, 0, 700}, T::Threshold,
       to(kStays, 485, 0.5, ease::bounceOut, "BucketSound")},
      {"Page700", "Box3", false, false, Rect{906, -215, 0, 700}, T::Threshold,
       to(kStays, 485, 0.5, ease::bounceOut, "BucketSound")},
      {"Page500", "Penny1", true, true, kFree, T::Target,
       to(834, 642, 1.25, ease::bounceOut, "MyCoinDrop")},
      {"Page500", "Penny2", true, true, kFree, T::Target,
       to(885, 566, 1.25, ease::bounceOut, "MyCoinDrop")},
      {"Page800", "Trowel", true, false, kFree, T::Overlap,
       to(809, 643, 0.75, ease::bounceOut, "MyMetalClick")},
      {"Page1100", "Lid1", true, true, kFree, T::AlwaysMiss,
       to(231, 343, 0.75, ease::bounceOut, "MyGarbageCan")},
      {"Page1100", "Lid2", true, true, kFree, T::AlwaysHit, {}},
      {"Page1200", "PosterA", true, true, kFree, T::Target,
       to(751, 651, 0.5, ease::bounceOut, nullptr)},
      {"Page1200", "NailA1", true, true, kFree, T::Coordinate,
       to(879, 666, 0.5, ease::bounceOut, "MyMetalClick")},
      {"Page1200", "NailA2", true, true, kFree, T::Coordinate,
       to(532, 666, 0.5, ease::bounceOut, "MyMetalClick")},
      {"Page1200", "NailA3", true, true, kFree, T::Coordinate,
       to(974, 666, 0.5, ease::bounceOut, "MyMetalClick")},
      {"Page1200", "NailA4", true, true, kFree, T::Coordinate,
       to(620, 666, 0.5, ease::bounceOut, "MyMetalClick")},
      {"Page1400", "Cloud1", true, false, across(636), T::Threshold,
       to(355, kStays, 0.5, ease::elasticOut, "MyFluffSound")},
      {"Page1400", "Cloud2", true, false, across(465), T::Threshold,
       to(186, kStays, 0.5, ease::elasticOut, "MyFluffSound")},
      {"Page1400", "Cloud3", false, false, across(496), T::Threshold,
       to(660, kStays, 0.5, ease::elasticOut, "MyFluffSound")},
      {"Page1400", "Cloud4", true, false, across(622), T::Threshold,
       to(974, kStays, 0.5, ease::elasticOut, "MyFluffSound")},
      {"Page1400", "Cloud5", true, false, across(390), T::Threshold,
       to(702, kStays, 0.5, ease::elasticOut, "MyFluffSound")},
      {"Page1600", "Spyglass", true, false, kFree, T::Overlap,
       to(481, 669, 0.5, ease::elasticOut, "MyMetalClick")},
      {"Page1800", "Apple1", true, true, kFree, T::Target, {}},
      {"Page1800", "Apple2", true, true, kFree, T::Target, {}},
      {"Page1800", "Apple3", true, true, kFree, T::Target, {}},
      {"Page1900", "Rock1", true, false, kFree, T::Coordinate, {}},
      {"Page1900", "Rock2", true, false, kFree, T::Coordinate, {}},
      {"Page1900", "Rock3", true, false, kFree, T::Coordinate, {}},
      {"Page2100", "Flashlight", true, false, kFree, T::Overlap, {}},
      {"Page2300", "Thorns1", true, false, across(575), T::Threshold, {}},
      {"Page2300", "Thorns2", true, false, across(543), T::Threshold, {}},
      {"Page2300", "Thorns3", true, false, across(582), T::Threshold, {}},
      {"Page2300", "Thorns4", true, false, across(554), T::Threshold, {}},
      {"Page2300", "Thorns5", true, false, across(540), T::Threshold, {}},
      {"Page2400", "Board1", true, true, kFree, T::Target, {}},
      {"Page2400", "Board2", true, true, kFree, T::Target, {}},
      {"Page2600", "UmbrellaDown", true, false, kFree, T::Overlap, {}},
      {"Page2800", "Nut1", true, true, kFree, T::Target, {}},
      {"Page2800", "Nut2", true, true, kFree, T::Target, {}},
      {"Page2800", "Nut3", true, true, kFree, T::Target, {}},
      {"Page3200", "PullString1", true, false, Rect{576, 2, 0, 685}, T::Threshold,
       to(kStays, 369, 0.5, ease::elasticOut, "MyMetalClick")},
  };
  return rows;
}

}  // namespace

const std::vector<DragRow>& dragTable() {
  static const std::vector<DragRow> rows = build();
  return rows;
}

const DragRow& dragRow(std::string_view page, std::string_view item) {
  for (const auto& r : dragTable()) {
    if (r.page == page && r.item == item) return r;
  }
  throw std::out_of_range("no drag item " + std::string(item) + " on " + std::string(page));
}

}  // namespace md
