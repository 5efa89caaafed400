#include "pages/page1700.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace md {
namespace {

// Where each flying twin goes: a smooth curve from where it is drawn through one point to its
// end, with the turns listed for it.
struct Flight {
  Point through;
  std::optional<double> throughTurn;
  Point end;
  std::optional<double> endTurn;
};
constexpr Flight kFlights[Page1700::kButterflies] = {
    {{126, 161}, -100, {-100, 74}, std::nullopt},
    {{358, 137}, std::nullopt, {530, -121}, std::nullopt},
    {{369, 195}, -113, {100, -130}, -25},
    {{433, 42}, -80, {-115, 141}, -121},
    {{1012, 112}, 34, {1200, -134}, -60},
    {{783, 309}, -80, {478, -130}, -20},
};
constexpr double kFlight = 3;

template <std::size_t... I>
constexpr std::array<void (Page1700::*)(), Page1700::kButterflies> flyOffHandlers(
    std::index_sequence<I...>) {
  return {&Page1700::ButterflyFlyOff<static_cast<int>(I) + 1>...};
}
// Butterfly1FlyOff to Butterfly6FlyOff, by butterfly.
constexpr auto kFlyOff = flyOffHandlers(std::make_index_sequence<Page1700::kButterflies>{});

}  // namespace

Page1700::Page1700(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1700",
                {&Page1700::Page1700Next, &Page1700::TheNextArrowPage1700,
                 &Page1700::Page1700Complete, &Page1700::LeavePage1700}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)) {
  for (int n = 1; n <= kButterflies; ++n) {
    const std::string name = "Butterfly" + std::to_string(n);
    butterflies_[n - 1] = &requireClip(page_, name, scene_);
    twins_[n - 1] = &requireClip(page_, name + "B", scene_);
  }
}

void Page1700::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  for (Clip* twin : twins_) twin->setVisible(false);
}

void Page1700::Page1700Next() {
  armReplay(text1_, &Page1700::PlayPage1700TextA);
  visit_.onFrame(&Page1700::ButterflyCheck);
  for (int i = 0; i < kButterflies; ++i) visit_.onPress(*butterflies_[i], kFlyOff[i]);
}

void Page1700::PlayPage1700TextA() { replay(narrationA()); }

void Page1700::flyOff(int n) {
  Clip& butterfly = *butterflies_[n - 1];
  Clip& twin = *twins_[n - 1];
  const Flight& f = kFlights[n - 1];
  game_.sounds().foreground("MyButterflySong");
  visit_.offPress(butterfly, kFlyOff[n - 1]);
  butterfly.stop();
  butterfly.setVisible(false);
  game_.runtime().stage().moveBeneathScreen(butterfly);
  twin.setVisible(true);
  // The turns follow a curve of their own over the whole flight: listed at both points they
  // ride with the points; a single one is turned to over the whole flight.
  if (f.throughTurn && f.endTurn) {
    visit_.start(tween(twin).curveThrough(
        {{f.through.x, f.through.y, *f.throughTurn}, {f.end.x, f.end.y, *f.endTurn}}, kFlight));
    return;
  }
  visit_.start(tween(twin).curveThrough({{f.through.x, f.through.y}, {f.end.x, f.end.y}}, kFlight));
  if (const auto turn = f.throughTurn ? f.throughTurn : f.endTurn) {
    visit_.start(tween(twin).rotateTo(*turn, kFlight));
  }
}

// Every twin stands at the x of its end point only once its flight has ended.
void Page1700::ButterflyCheck() {
  for (int i = 0; i < kButterflies; ++i) {
    if (twins_[i]->x() != kFlights[i].end.x) return;
  }
  visit_.offFrame(&Page1700::ButterflyCheck);
  for (Clip* butterfly : butterflies_) butterfly->stop();
  for (Clip* twin : twins_) twin->setVisible(false);
  Page1700Part2();
}

void Page1700::Page1700Part2() { solved(&Page1700::PlayPage1700TextA); }

void Page1700::TheNextArrowPage1700() {
  armReplay(text2_, &Page1700::PlayPage1700TextB);
  raiseNextArrow();
}

void Page1700::PlayPage1700TextB() { replay(narrationB()); }

void Page1700::Page1700Complete() { completePage(); }

void Page1700::LeavePage1700() { leavePage(); }

}  // namespace md
