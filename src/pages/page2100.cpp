#include "pages/page2100.h"

#include "pages/drag_table.h"

namespace md {

Page2100::Page2100(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2100",
                {&Page2100::Page2100Next, &Page2100::TheNextArrowPage2100,
                 &Page2100::Page2100Complete, &Page2100::LeavePage2100}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      litShirt_(requireClip(page_, "Lamplight.LitDorran.MyShirt", scene_)),
      flashlight_(require(page_, "Flashlight", scene_)),
      glow_(require(flashlight_, "Glow", scene_)),
      mask_(require(page_, "Mask", scene_)),
      softMask_(require(page_, "SoftMask", scene_)),
      racoon_(require(page_, "Racoon", scene_)),
      foundRacoon_(require(page_, "FoundRacoon", scene_)),
      litRacoon_(require(page_, "Lamplight.LitRacoon", scene_)),
      hotSpot_(require(page_, "HotSpot", scene_)),
      lamplight_(require(page_, "Lamplight", scene_)),
      flashlightItem_(
          game, visit_, flashlight_, dragRow("Page2100", "Flashlight"),
          {&Page2100::MyFlashlightDrag, &Page2100::MyFlashlightDrop, &Page2100::ResetFlashlight}) {}

void Page2100::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  litShirt_.gotoAndStop(game_.selectedShirt());
  showLight(false);
}

// The finder watches from the start of narration A: at rest the flashlight lies well away from
// the bush, so nothing is found before the child moves it.
void Page2100::startNarrationA() {
  StoryPage::startNarrationA();
  visit_.onFrame(&Page2100::FindRacoon);
}

void Page2100::Page2100Next() {
  armReplay(text1_, &Page2100::PlayPage2100TextA);
  flashlightItem_.arm();
}

void Page2100::PlayPage2100TextA() { replay(narrationA()); }

void Page2100::MyFlashlightDrag() {
  game_.sounds().foreground("MyFlashlight");
  flashlightItem_.grab();
  visit_.onFrame(&Page2100::FlashlightMatchup);
  flashlight_.setRotation(0);
  FlashlightMatchup();
  visit_.start(tween(glow_).fadeTo(1, 0.5));
  showLight(true);
}

void Page2100::FlashlightMatchup() {
  mask_.setPosition(flashlight_.position());
  softMask_.setPosition(flashlight_.position());
}

// Finding leaves the drag running: the child goes on shining the light until the release.
void Page2100::FindRacoon() {
  const auto torch = flashlight_.bounds();
  const auto spot = hotSpot_.bounds();
  if (!torch || !spot || !torch->overlaps(*spot)) return;
  visit_.offFrame(&Page2100::FindRacoon);
  Page2100Part2();
}

// The light goes out at every release, found or not; the finder, while it still looks, goes on
// looking as the flashlight springs home.
void Page2100::MyFlashlightDrop() {
  showLight(false);
  visit_.start(tween(glow_).fadeTo(0, 0.5));
  flashlightItem_.letGo();
  visit_.offFrame(&Page2100::FlashlightMatchup);
  visit_.start(tween(flashlight_)
                   .moveTo(kHome, 0.5, ease::elasticOut)
                   .to(Prop::Rotation, kHomeRotation)
                   .onEnd(this, &Page2100::ResetFlashlight));
}

void Page2100::ResetFlashlight() {
  game_.sounds().foreground("MyFlashlight");
  flashlightItem_.arm();
}

void Page2100::Page2100Part2() {
  keepRacoonInView();
  solved(&Page2100::PlayPage2100TextA);
}

// What is found stays found: the raccoon stays in the garden under the night's dusk, seen
// dimly whether the light is on or not, and in the lamplit garden, so that the light's soft
// edge shows him lit too.
void Page2100::keepRacoonInView() {
  foundRacoon_.setVisible(true);
  litRacoon_.setVisible(true);
}

void Page2100::TheNextArrowPage2100() {
  armReplay(text2_, &Page2100::PlayPage2100TextB);
  raiseNextArrow();
}

void Page2100::PlayPage2100TextB() { replay(narrationB()); }

void Page2100::Page2100Complete() { completePage(); }

void Page2100::LeavePage2100() { leavePage(); }

// Only while the light is on does the dark lift inside its beam: the lamplit garden and the
// raccoon show through the two masks, which follow the flashlight.
void Page2100::showLight(bool on) {
  for (DisplayObject* o : {&racoon_, &mask_, &softMask_, &lamplight_}) o->setVisible(on);
}

}  // namespace md
