#include "pages/page1600.h"

#include "pages/drag_table.h"

namespace md {

Page1600::Page1600(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1600",
                {&Page1600::Page1600Next, &Page1600::TheNextArrowPage1600,
                 &Page1600::Page1600Complete, &Page1600::LeavePage1600}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      spyglass_(requireClip(page_, "Spyglass", scene_)),
      dragMask_(require(page_, "DragMask", scene_)),
      dragMovie_(require(page_, "DragMovie", scene_)),
      hotSpot_(require(page_, "HotSpot", scene_)),
      tallGrass_(require(page_, "TallGrass", scene_)),
      foundSkunk_(require(page_, "FoundSkunk", scene_)),
      text1Blur_(require(page_, "Text1Blur", scene_)),
      text2Blur_(require(page_, "Text2Blur", scene_)),
      spyglassItem_(
          game, visit_, spyglass_, dragRow("Page1600", "Spyglass"),
          {&Page1600::MySpyglassDrag, &Page1600::MySpyglassDrop, &Page1600::ResetSpyglass}) {}

// The finder watches from the first moment: the lens window lies well away from the grass at
// rest, so nothing is found before the child moves the spyglass.
void Page1600::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  SpyglassMatchup();
  showLensView(false);
  for (DisplayObject* blur : {&text1Blur_, &text2Blur_}) {
    blur->setInputEnabled(false);
    blur->setChildrenInputEnabled(false);
  }
  visit_.onFrame(&Page1600::FindSkunk);
}

void Page1600::Page1600Next() {
  armReplay(text1_, &Page1600::PlayPage1600TextA);
  spyglassItem_.arm();
}

void Page1600::PlayPage1600TextA() { replay(narrationA()); }

void Page1600::MySpyglassDrag() {
  spyglassItem_.grab();
  spyglass_.gotoAndStop(2);
  SpyglassMatchup();
  visit_.onFrame(&Page1600::SpyglassMatchup);
  // The finder looks at the window where this frame draws it: behind the matchup, not before.
  if (!skunkFound_) {
    visit_.offFrame(&Page1600::FindSkunk);
    visit_.onFrame(&Page1600::FindSkunk);
  }
  showLensView(true);
}

void Page1600::SpyglassMatchup() {
  dragMask_.setPosition({spyglass_.x() - kLensOffset.x, spyglass_.y() - kLensOffset.y});
}

// Finding leaves the drag running: the child keeps the spyglass, and the skunk in view, until
// the release.
void Page1600::FindSkunk() {
  if (!lensOverSkunk()) return;
  visit_.offFrame(&Page1600::FindSkunk);
  skunkFound_ = true;
  Page1600Part2();
}

// The skunk is found when the round lens window covers the whole of its spot (its face), not
// when the window's square box first touches it: so the skunk is in the lens on the frame it is
// found, from whichever side the lens comes.
bool Page1600::lensOverSkunk() const {
  const auto spot = hotSpot_.bounds();
  if (!spot) return false;
  const Point corners[] = {{spot->x, spot->y},
                           {spot->right(), spot->y},
                           {spot->x, spot->bottom()},
                           {spot->right(), spot->bottom()}};
  for (const Point& p : corners) {
    if (!dragMask_.artHitLocal(dragMask_.canvasToLocal(p))) return false;
  }
  return true;
}

// The hidden window goes on following the spyglass home, where the finder may still meet it.
void Page1600::MySpyglassDrop() {
  showLensView(false);
  spyglassItem_.letGo();
  spyglass_.gotoAndStop(1);
  spyglassItem_.returnHome();
}

void Page1600::ResetSpyglass() {
  visit_.offFrame(&Page1600::SpyglassMatchup);
  spyglassItem_.arm();
  SpyglassMatchup();
}

void Page1600::Page1600Part2() {
  solved(&Page1600::PlayPage1600TextA);
  // What is found stays found: the grass parts in the picture itself, the skunk sitting inside.
  visit_.start(tween(tallGrass_).fadeTo(0, 0.5, ease::quintInOut));
  visit_.start(tween(foundSkunk_).fadeTo(1, 0.5, ease::quintInOut));
  visit_.start(tween(text1Blur_).fadeTo(0, 0.5, ease::quintInOut));
  visit_.start(tween(text2Blur_).fadeTo(1, 0.5, ease::quintInOut));
}

void Page1600::TheNextArrowPage1600() {
  armReplay(text2_, &Page1600::PlayPage1600TextB);
  raiseNextArrow();
}

void Page1600::PlayPage1600TextB() { replay(narrationB()); }

void Page1600::Page1600Complete() { completePage(); }

void Page1600::LeavePage1600() { leavePage(); }

void Page1600::showLensView(bool shown) {
  dragMask_.setVisible(shown);
  dragMovie_.setVisible(shown);
}

}  // namespace md
