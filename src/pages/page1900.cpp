#include "pages/page1900.h"

#include "pages/drag_table.h"

namespace md {
namespace {

// Where each rock lies on the shore and where it lands in the pond.
struct RockPlace {
  const char* rock;
  const char* splash;
  Point home;
  Point spot;
};
constexpr RockPlace kPlaces[3] = {
    {"Rock1", "Splash1", {205, 656}, {285, 362}},
    {"Rock2", "Splash2", {291, 703}, {834, 370}},
    {"Rock3", "Splash3", {422, 639}, {960, 389}},
};

using Handler = void (Page1900::*)();
constexpr Handler kDrags[3] = {&Page1900::MyRockDrag<1>, &Page1900::MyRockDrag<2>,
                               &Page1900::MyRockDrag<3>};
constexpr Handler kDrops[3] = {&Page1900::RockDrop<1>, &Page1900::RockDrop<2>,
                               &Page1900::RockDrop<3>};
constexpr Handler kVanishes[3] = {&Page1900::RockVanish<1>, &Page1900::RockVanish<2>,
                                  &Page1900::RockVanish<3>};
constexpr Handler kResets[3] = {&Page1900::ResetRock<1>, &Page1900::ResetRock<2>,
                                &Page1900::ResetRock<3>};

// The one rock whose splash solves the page.
constexpr int kSolvingRock = 2;

}  // namespace

Page1900::Page1900(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1900",
                {&Page1900::Page1900Next, &Page1900::TheNextArrowPage1900,
                 &Page1900::Page1900Complete, &Page1900::LeavePage1900}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      mibbet_(require(page_, "Mibbet", scene_)) {
  for (int i = 0; i < 3; ++i) {
    const RockPlace& p = kPlaces[i];
    const DragRow& row = dragRow("Page1900", p.rock);
    Rock& r = rocks_[i];
    r.object = &require(page_, p.rock, scene_);
    r.splash = &requireClip(page_, p.splash, scene_);
    // A rock that falls short bounces back to where it lay on the shore.
    r.item = std::make_unique<DragItem<Page1900>>(
        game, visit_, *r.object, row.centreLock, row.raise, row.limit,
        DragReturn{p.home.x, p.home.y, 0.5, ease::bounceOut, "MyRockHit"},
        DragItem<Page1900>::Handlers{kDrags[i], kDrops[i], kResets[i]});
  }
}

void Page1900::prepare() { shirt_.gotoAndStop(game_.selectedShirt()); }

void Page1900::Page1900Next() {
  armReplay(text1_, &Page1900::PlayPage1900TextA);
  for (Rock& r : rocks_) r.item->arm();
}

void Page1900::PlayPage1900TextA() { replay(narrationA()); }

void Page1900::drop(int n) {
  Rock& r = rocks_[n - 1];
  r.item->letGo();
  if (r.object->y() > kThrowLine) {
    r.item->returnHome();
    return;
  }
  // Out into the pond, turning once on the way; never armed again.
  const Point spot = kPlaces[n - 1].spot;
  visit_.start(tween(*r.object)
                   .over(0.75)
                   .to(Prop::X, spot.x)
                   .to(Prop::Y, spot.y)
                   .to(Prop::Rotation, 360)
                   .onEnd(this, kVanishes[n - 1]));
}

void Page1900::vanish(int n) {
  Rock& r = rocks_[n - 1];
  r.object->setVisible(false);
  r.splash->gotoAndPlay("Splash");
  game_.sounds().foreground("MySplashSound");
  if (n == kSolvingRock) Page1900Part2();
}

void Page1900::Page1900Part2() {
  mibbetJumpsBack();
  solved(&Page1900::PlayPage1900TextA);
}

// "Splash! Mibbet jumps back": a hop up and away from the water, landing with a little bounce.
void Page1900::mibbetJumpsBack() {
  const Point at = mibbet_.position();
  visit_.play(SequenceSpec()
                  .at(0.3, tween(mibbet_).yTo(at.y - 70, 0.3, ease::quadOut))
                  .at(0.3, tween(mibbet_).xTo(at.x + 60, 0.7, ease::linear))
                  .at(0.6, tween(mibbet_).yTo(at.y + 20, 0.4, ease::bounceOut)));
}

void Page1900::TheNextArrowPage1900() {
  armReplay(text2_, &Page1900::PlayPage1900TextB);
  raiseNextArrow();
}

void Page1900::PlayPage1900TextB() { replay(narrationB()); }

// A splash or a replay of narration B still sounding plays on into the board.
void Page1900::Page1900Complete() { completePage(false); }

void Page1900::LeavePage1900() { leavePage(); }

}  // namespace md
