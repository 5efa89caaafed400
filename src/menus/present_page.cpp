#include "menus/present_page.h"

#include <algorithm>
#include <cmath>

namespace md {

PresentPage::PresentPage(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2",
                {&PresentPage::Page2Next, &PresentPage::TheNextArrowPage2,
                 &PresentPage::Page2Complete, &PresentPage::LeavePage2},
                "PresentActivity"),
      ribbon_(require(page_, "Ribbon", scene_)),
      top_(require(page_, "Top", scene_)),
      shirt_(requireClip(page_, "Shirt", scene_)),
      dorranShirt_(requireClip(page_, "Dorran.MyShirt", scene_)) {}

// Dorran stands by to see his present, in the shirt he wears.
void PresentPage::prepare() { dorranShirt_.gotoAndStop(game_.selectedShirt()); }

void PresentPage::Page2Next() {
  visit_.onPress(ribbon_, &PresentPage::RemoveRibbon);
  armReplay(text1_, &PresentPage::PlayPresentActivityTextA);
}

void PresentPage::PlayPresentActivityTextA() { replay(narrationA()); }

void PresentPage::RemoveRibbon() {
  visit_.offPress(ribbon_, &PresentPage::RemoveRibbon);
  ribbon_.setVisible(false);
  OpenPresent();
  game_.sounds().foreground("MyPosterSound");
}

void PresentPage::OpenPresent() {
  ProgressStore& store = game_.store();
  if (store.getValFN(ProgressStore::kShirtCount).value_or(1) >= kShirts) {
    const double r = game_.runtime().random().next();
    showShirt(std::min(kShirts, static_cast<int>(std::floor(r * kShirts)) + 1));
  } else {
    store.addVal(ProgressStore::kShirtCount);
    showShirt(static_cast<int>(store.getValFN(ProgressStore::kShirtCount).value_or(1)));
  }
  visit_.start(tween(top_).yTo(-195, 2, ease::quartOut));
  visit_.start(tween(shirt_)
                   .yTo(228, 0.25, ease::quartOut)
                   .delay(0.5)
                   .onEnd(this, &PresentPage::AwardNewShirt));
}

void PresentPage::showShirt(int n) {
  shirt_.gotoAndStop(n);
  game_.store().setValFN(ProgressStore::kShirtSelection, n);
}

void PresentPage::AwardNewShirt() {
  game_.store().setValFN(ProgressStore::kPage, 1);
  dorranShirt_.gotoAndStop(shirt_.currentFrame());  // "Dorran will wear it": he does
  shirt_.toTop();
  visit_.start(tween(shirt_)
                   .to(Prop::X, 769)
                   .to(Prop::Y, 384)
                   .to(Prop::ScaleX, 1)
                   .to(Prop::ScaleY, 1)
                   .over(0.5)
                   .ease(ease::quartOut));
  solved(&PresentPage::PlayPresentActivityTextA);
}

void PresentPage::TheNextArrowPage2() {
  armReplay(text2_, &PresentPage::PlayPresentActivityTextB);
  raiseNextArrow();
}

void PresentPage::PlayPresentActivityTextB() { replay(narrationB()); }

void PresentPage::Page2Complete() { completePage(); }

void PresentPage::LeavePage2() { leavePage(); }

}  // namespace md
