#include "pages/page2000.h"

#include <algorithm>
#include <string>
#include <utility>

namespace md {
namespace {

// Where each cattail stands; a played one dips by kDip and bounces back.
constexpr double kRestY[Page2000::kCattails] = {0, 0, 0, 0, 0, 0, 125, 187};
constexpr double kDip = 34;
constexpr double kDipDown = 0.1;
constexpr double kDipBack = 0.3;

template <std::size_t... I>
constexpr std::array<void (Page2000::*)(), Page2000::kCattails> playHandlers(
    std::index_sequence<I...>) {
  return {&Page2000::PlayCattail<static_cast<int>(I) + 1>...};
}
// PlayCattail1 to PlayCattail8, by cattail.
constexpr auto kPlay = playHandlers(std::make_index_sequence<Page2000::kCattails>{});

}  // namespace

Page2000::Page2000(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page2000",
                {&Page2000::Page2000Next, &Page2000::TheNextArrowPage2000,
                 &Page2000::Page2000Complete, &Page2000::LeavePage2000}),
      shirt_(requireClip(page_, "Dorran.MyShirt", scene_)),
      mibbet_(require(page_, "Mibbet", scene_)) {
  for (int n = 1; n <= kCattails; ++n) {
    const std::string name = "Cattail" + std::to_string(n);
    cattails_[n - 1] = &require(page_, name, scene_);
    playMe_[n - 1] = &require(*cattails_[n - 1], "PlayMe", scene_);
  }
}

// Every visit starts with no note sounded, however the one before it ended.
void Page2000::prepare() {
  shirt_.gotoAndStop(game_.selectedShirt());
  clearNotes();
}

void Page2000::Page2000Next() {
  armReplay(text1_, &Page2000::PlayPage2000TextA);
  answerPresses();
  visit_.onFrame(&Page2000::CattailCheck);
}

void Page2000::PlayPage2000TextA() { replay(narrationA()); }

void Page2000::answerPresses() {
  for (int i = 0; i < kCattails; ++i) visit_.onPress(*playMe_[i], kPlay[i]);
}

void Page2000::playCattail(int n) {
  // The stroke begins or goes on: one release ends it, and until then the cattails answer the
  // finger moving onto them instead of presses.
  visit_.onRelease(&Page2000::CattailsOversOff);
  for (int i = 0; i < kCattails; ++i) {
    visit_.offPress(*playMe_[i], kPlay[i]);
    visit_.onMove(*playMe_[i], kPlay[i]);
  }
  game_.sounds().foreground("MyCatScale" + std::to_string(n));
  game_.state().My_CatNote[n - 1] = 1;
  DisplayObject& cattail = *cattails_[n - 1];
  const double rest = kRestY[n - 1];
  visit_.start(tween(cattail).yTo(rest + kDip, kDipDown));
  visit_.start(tween(cattail).yTo(rest, kDipBack, ease::bounceOut).delay(kDipDown));
}

void Page2000::CattailsOversOff() {
  visit_.offRelease(&Page2000::CattailsOversOff);
  for (int i = 0; i < kCattails; ++i) visit_.offMove(*playMe_[i], kPlay[i]);
  answerPresses();
}

void Page2000::CattailCheck() {
  const int* notes = game_.state().My_CatNote;
  if (std::count(notes, notes + kCattails, 1) != kCattails) return;
  visit_.offFrame(&Page2000::CattailCheck);
  Page2000Part2();
}

// Narration B says that Mibbet sways along to the music: so she does, from side to side about
// her paws, until the page ends.
void Page2000::Page2000Part2() {
  solved(&Page2000::PlayPage2000TextA);
  sway_ = visit_.sequence(SequenceSpec()
                              .then(tween(mibbet_).rotateTo(-7, 0.6, ease::quadInOut))
                              .then(tween(mibbet_).rotateTo(7, 1.2, ease::quadInOut))
                              .then(tween(mibbet_).rotateTo(0, 0.6, ease::quadInOut))
                              .onEnd(this, &Page2000::MibbetSways));
  MibbetSways();
}

void Page2000::MibbetSways() { game_.runtime().tweener().restart(sway_); }

void Page2000::TheNextArrowPage2000() {
  armReplay(text2_, &Page2000::PlayPage2000TextB);
  raiseNextArrow();
}

void Page2000::PlayPage2000TextB() { replay(narrationB()); }

void Page2000::clearNotes() { std::fill_n(game_.state().My_CatNote, kCattails, 0); }

// The end of the visit switches the cattails' handlers and the check off; the notes sounded
// count for nothing on the next visit.
void Page2000::Page2000Complete() {
  clearNotes();
  completePage();
}

void Page2000::LeavePage2000() {
  clearNotes();
  leavePage();
}

}  // namespace md
