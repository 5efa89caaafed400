#include "pages/page500.h"

#include <string>

#include "pages/drag_table.h"

namespace md {
namespace {

// Where a penny comes to rest in each water, Layer1 to Layer3, and how flat it looks there.
struct Rest {
  Point at;
  double scaleY;
};
constexpr double kSunkScaleX = 0.83;
constexpr Rest kRests[Page500::kPennies][Page500::kWaters] = {
    {{{608, 578}, 0.61}, {{275, 506}, 0.61}, {{274, 350}, 0.71}},
    {{{458, 702}, 0.61}, {{427, 470}, 0.61}, {{340, 334}, 0.61}},
};

template <int N>
DragItem<Page500>::Handlers pennyHandlers() {
  return {&Page500::pickUpPenny<N>, &Page500::DropMyPenny<N>, &Page500::ResetMyPenny<N>};
}

}  // namespace

Page500::Page500(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page500",
                {&Page500::Page500Next, &Page500::TheNextArrowPage500, &Page500::Page500Complete,
                 &Page500::LeavePage500}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      waters_{&require(page_, "Layer1", scene_), &require(page_, "Layer2", scene_),
              &require(page_, "Layer3", scene_)} {
  const DragItem<Page500>::Handlers handlers[kPennies] = {pennyHandlers<1>(), pennyHandlers<2>()};
  for (int i = 0; i < kPennies; ++i) {
    const std::string name = "Penny" + std::to_string(i + 1);
    pennies_[i] = std::make_unique<DragItem<Page500>>(game, visit_, require(page_, name, scene_),
                                                      dragRow("Page500", name), handlers[i]);
  }
}

void Page500::prepare() { shirt_.gotoAndStop(game_.selectedShirt()); }

void Page500::Page500Next() {
  armReplay(text1_, &Page500::PlayPage500TextA);
  for (auto& p : pennies_) p->arm();
}

void Page500::PlayPage500TextA() { replay(narrationA()); }

void Page500::dropMyPenny(int n) {
  DragItem<Page500>& item = penny(n);
  item.letGo();
  const DisplayObject* water = item.dropTarget({waters_[0], waters_[1], waters_[2]});
  if (!water) {
    item.returnHome();
    return;
  }
  ++sunk_;
  // Part two and narration B start before the splash, which then takes the foreground slot.
  Page500Part2();
  game_.sounds().foreground("MyWaterSplash");
  for (int w = 0; w < kWaters; ++w) {
    if (waters_[w] == water) sink(n, w);
  }
}

// The penny sinks to its resting point in that water, fading, and never answers again.
void Page500::sink(int n, int water) {
  DisplayObject& coin = penny(n).object();
  const Rest& rest = kRests[n - 1][water];
  visit_.start(tween(coin)
                   .over(1)
                   .ease(ease::quintOut)
                   .to(Prop::X, rest.at.x)
                   .to(Prop::Y, rest.at.y)
                   .to(Prop::ScaleX, kSunkScaleX)
                   .to(Prop::ScaleY, rest.scaleY));
  visit_.start(tween(coin).fadeTo(0.35, 0.2).delay(0.2));
  coin.setInputEnabled(false);
  coin.setChildrenInputEnabled(false);
}

// Only the second penny in the water solves the pond.
void Page500::Page500Part2() {
  if (sunk_ < kPennies) return;
  solved(&Page500::PlayPage500TextA);
}

void Page500::TheNextArrowPage500() {
  armReplay(text2_, &Page500::PlayPage500TextB);
  raiseNextArrow();
}

void Page500::PlayPage500TextB() { replay(narrationB()); }

void Page500::Page500Complete() { completePage(); }

void Page500::LeavePage500() { leavePage(); }

}  // namespace md
