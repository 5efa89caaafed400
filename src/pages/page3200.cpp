#include "pages/page3200.h"

#include "pages/drag_table.h"

namespace md {
namespace {

// Looking at the string where it hangs, and while it is pulled.
constexpr Page3200::Glance kAtString{{33, 25}, {13, 11}, {17, 5}, {11, 5}};
constexpr Page3200::Glance kAtPull{{23, 17}, {10, 9}, {32, 12}, {17, 7}};

}  // namespace

Page3200::Page3200(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page3200",
                {&Page3200::Page3200Next, &Page3200::TheNextArrowPage3200,
                 &Page3200::Page3200Complete, &Page3200::Page3200Complete}),
      string_(require(page_, "PullString1", scene_)),
      blackOut_(require(page_, "BlackOut", scene_)),
      lampLight_(require(page_, "LampLight", scene_)),
      lampGlow_(require(page_, "LampGlow", scene_)),
      blink1_(requireClip(page_, "Blink1", scene_)),
      blink2_(requireClip(page_, "Blink2", scene_)),
      dorranEyes_(requireClip(page_, "DorranEyes", scene_)),
      dorranMouth_(requireClip(page_, "DorranMouth", scene_)),
      mibbetEyes_(requireClip(page_, "MibbetEyes", scene_)),
      dorranPupils_(require(page_, "DorranEyes.Pupils", scene_)),
      dorranEyeColor_(require(page_, "DorranEyes.EyeColor", scene_)),
      mibbetPupils_(require(page_, "MibbetEyes.Pupils", scene_)),
      mibbetEyeColor_(require(page_, "MibbetEyes.EyeColor", scene_)),
      theEnd_(require(page_, "TheEnd", scene_)),
      endWords_(requireText(page_, "TextEnd", scene_)),
      stringItem_(game, visit_, string_, dragRow("Page3200", "PullString1"),
                  {&Page3200::MyPullString1Drag, &Page3200::MyPullString1Drop,
                   &Page3200::ResetPullString1}) {}

void Page3200::prepare() {
  blackOut_.setInputEnabled(false);
  blackOut_.setChildrenInputEnabled(false);
  game_.sounds().CheckMapMusic();
}

void Page3200::glance(const Glance& g) {
  const auto to = [this](DisplayObject& o, Point p) {
    visit_.start(tween(o).moveTo(p, 0.5, ease::quintInOut));
  };
  to(dorranPupils_, g.dorranPupils);
  to(dorranEyeColor_, g.dorranEyeColor);
  to(mibbetPupils_, g.mibbetPupils);
  to(mibbetEyeColor_, g.mibbetEyeColor);
}

void Page3200::Page3200Next() {
  armReplay(text1_, &Page3200::PlayPage3200TextA);
  visit_.start(tween(string_).yTo(360, 1.5, ease::elasticOut));
  stringItem_.arm();
  glance(kAtString);
}

void Page3200::PlayPage3200TextA() { replay(narrationA()); }

void Page3200::MyPullString1Drag() {
  stringItem_.grab();
  visit_.onFrame(&Page3200::PullString1Fade);
  glance(kAtPull);
}

void Page3200::PullString1Fade() {
  if (!(string_.y() > kPulled)) return;
  visit_.offFrame(&Page3200::PullString1Fade);
  visit_.offRelease(&Page3200::MyPullString1Drop);
  game_.runtime().tweener().cancelAll(string_);
  stringItem_.letGo();
  visit_.start(tween(string_).yTo(-10, 1));
  game_.sounds().foreground("MyLampString");
  Page3200Part2();
}

void Page3200::MyPullString1Drop() {
  stringItem_.letGo();
  stringItem_.returnHome();
  visit_.offFrame(&Page3200::PullString1Fade);
  glance(kAtString);
}

void Page3200::ResetPullString1() { stringItem_.arm(); }

void Page3200::Page3200Part2() {
  // The lamp's light goes out as the room goes dark.
  visit_.start(tween(blackOut_).fadeTo(0.7, 3));
  visit_.start(tween(lampLight_).fadeTo(0, 3));
  visit_.start(tween(lampGlow_).fadeTo(0, 3));
  blink1_.gotoAndStop("StopBlink");
  blink2_.gotoAndStop("StopBlink");
  dorranEyes_.gotoAndStop(2);
  dorranMouth_.gotoAndStop(2);
  mibbetEyes_.gotoAndStop(2);
  // Narration B leads to the closing words, not yet to the arrow.
  solved(&Page3200::PlayPage3200TextA, &Page3200::TheEndText);
}

void Page3200::TheEndText() {
  visit_.start(tween(theEnd_).fadeTo(1, 0.5, ease::quintInOut));
  // The card prints the closing words while they are read, in place of narration B's, and a
  // tap on them reads them again.
  swapTexts(text2_, endWords_);
  narrate("NarrationTheEnd", &Page3200::TheNextArrowPage3200);
}

void Page3200::TheNextArrowPage3200() {
  visit_.onPress(theEnd_, &Page3200::PlayTheEnd);
  armReplay(endWords_, &Page3200::PlayTheEnd);
  raiseNextArrow();
}

void Page3200::PlayTheEnd() { replay("NarrationTheEnd"); }

void Page3200::Page3200Complete() {
  game_.sounds().handOverToMenuSong();
  game_.runtime().tweener().cancelAll(nextArrow_);
  game_.state().My_FirstRun = 1;
  ProgressStore& store = game_.store();
  store.setValFN(ProgressStore::kLocation, 0);
  store.setValFN(ProgressStore::kPage, 0);
  store.setValFN(ProgressStore::kLostPoster, 0);
  completePage();
}

}  // namespace md
