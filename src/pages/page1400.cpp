#include "pages/page1400.h"

#include <string>

#include "pages/drag_table.h"

namespace md {
namespace {

using Op = void (Page1400::*)();
using Handlers = DragItem<Page1400>::Handlers;

constexpr int kWorried = 6;
constexpr int kHappy = 2;

template <int N>
constexpr Handlers cloud() {
  return {&Page1400::MyCloudDrag<N>, &Page1400::MyCloudDrop<N>, &Page1400::ResetCloud<N>};
}
// The press, release and return-home handlers of each cloud, and its threshold check, by cloud.
constexpr Handlers kCloudHandlers[Page1400::kClouds] = {cloud<1>(), cloud<2>(), cloud<3>(),
                                                        cloud<4>(), cloud<5>()};
constexpr Op kFades[Page1400::kClouds] = {&Page1400::CloudFade<1>, &Page1400::CloudFade<2>,
                                          &Page1400::CloudFade<3>, &Page1400::CloudFade<4>,
                                          &Page1400::CloudFade<5>};

}  // namespace

Page1400::Page1400(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1400",
                {&Page1400::Page1400Next, &Page1400::TheNextArrowPage1400,
                 &Page1400::Page1400Complete, &Page1400::LeavePage1400}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      expression_(requireClip(page_, "Dorran.Face.Expression", scene_)) {
  items_.reserve(kClouds);
  for (int n = 1; n <= kClouds; ++n) {
    // Each cloud's row holds its line, MyCloud1Constraints to MyCloud5Constraints.
    const std::string name = "Cloud" + std::to_string(n);
    clouds_[n - 1] = &require(page_, name, scene_);
    items_.emplace_back(game, visit_, *clouds_[n - 1], dragRow("Page1400", name),
                        kCloudHandlers[n - 1]);
  }
}

void Page1400::prepare() {
  expression_.gotoAndStop(kWorried);
  shirt_.gotoAndStop(game_.selectedShirt());
}

void Page1400::Page1400Next() {
  armReplay(text1_, &Page1400::PlayPage1400TextA);
  for (auto& item : items_) item.arm();
  visit_.onFrame(&Page1400::CheckClouds);
}

void Page1400::PlayPage1400TextA() { replay(narrationA()); }

void Page1400::cloudDrag(int n) {
  items_[n - 1].grab();
  visit_.onFrame(kFades[n - 1]);
}

void Page1400::cloudFade(int n) {
  DisplayObject& c = *clouds_[n - 1];
  const bool left = c.x() < kLeftEdge;
  if (!left && !(c.x() > kRightEdge)) return;
  visit_.offFrame(kFades[n - 1]);
  items_[n - 1].letGo();
  visit_.start(tween(c).xTo(left ? -500 : 1670, 1, ease::quadOut).fadeTo(0, 1, ease::quadOut));
  game_.sounds().foreground("MyWooshSound");
}

// Released between the edges: it springs back, and its check stops, so the overshoot of the
// spring never sends it away.
void Page1400::cloudDrop(int n) {
  items_[n - 1].letGo();
  items_[n - 1].returnHome();
  visit_.offFrame(kFades[n - 1]);
}

void Page1400::CheckClouds() {
  for (const DisplayObject* c : clouds_) {
    if (c->alpha() == 1) return;
  }
  visit_.offFrame(&Page1400::CheckClouds);
  Page1400Part2();
}

void Page1400::Page1400Part2() {
  expression_.gotoAndStop(kHappy);
  solved(&Page1400::PlayPage1400TextA);
}

void Page1400::TheNextArrowPage1400() {
  armReplay(text2_, &Page1400::PlayPage1400TextB);
  raiseNextArrow();
}

void Page1400::PlayPage1400TextB() { replay(narrationB()); }

void Page1400::Page1400Complete() { completePage(); }

void Page1400::LeavePage1400() { leavePage(); }

}  // namespace md
