#include "pages/page1200.h"

#include <string>

#include "pages/drag_table.h"

namespace md {
namespace {

using Handlers = DragItem<Page1200>::Handlers;

template <int N>
constexpr Handlers nail() {
  return {&Page1200::DragNail<N>, &Page1200::dropNail<N>, &Page1200::ResetMyNailA<N>};
}
// The press, release and return-home handlers of each loose nail, by nail.
constexpr Handlers kNailHandlers[Page1200::kNails] = {nail<1>(), nail<2>(), nail<3>(), nail<4>()};

}  // namespace

Page1200::Page1200(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page1200",
                {&Page1200::Page1200Next, &Page1200::TheNextArrowPage1200,
                 &Page1200::Page1200Complete, &Page1200::LeavePage1200}),
      poster_(require(page_, "PosterA", scene_)),
      hungPoster_(require(page_, "PosterB", scene_)),
      posterItem_(game, visit_, poster_, dragRow("Page1200", "PosterA"),
                  {&Page1200::pickUpPoster, &Page1200::dropPoster, &Page1200::ResetMyPoster}) {
  nailItems_.reserve(kNails);
  for (int n = 1; n <= kNails; ++n) {
    const std::string loose = "NailA" + std::to_string(n);
    looseNails_[n - 1] = &requireClip(page_, loose, scene_);
    hungNails_[n - 1] = &require(hungPoster_, "Nail" + std::to_string(n), scene_);
    nailItems_.emplace_back(game, visit_, *looseNails_[n - 1], dragRow("Page1200", loose),
                            kNailHandlers[n - 1]);
  }
}

void Page1200::prepare() {
  posterHintTimeline_ = visit_.sequence(SequenceSpec()
                                            .then(tween(poster_).scaleTo(0.85, 0.5, ease::quintOut))
                                            .then(tween(poster_).scaleTo(1, 0.5, ease::quintOut))
                                            .onEnd(this, &Page1200::ResetPosterHint));
  SequenceSpec nails;
  for (Clip* n : looseNails_) {
    nails.at(0, tween(*n).scaleTo(0.85, 0.5, ease::quintOut));
    nails.at(0.5, tween(*n).scaleTo(1, 0.5, ease::quintOut));
  }
  nailHintTimeline_ = visit_.sequence(nails.onEnd(this, &Page1200::ResetNailHint));
}

void Page1200::Page1200Next() {
  armReplay(text1_, &Page1200::PlayPage1200TextA);
  posterItem_.arm();
  game_.runtime().tweener().play(posterHintTimeline_);
}

void Page1200::PlayPage1200TextA() { replay(narrationA()); }

void Page1200::pickUpPoster() {
  game_.runtime().tweener().stop(posterHintTimeline_);
  posterItem_.grab();
}

void Page1200::dropPoster() {
  posterItem_.letGo();
  if (!posterItem_.dropTarget({&hungPoster_}) && !(poster_.y() <= kPosterHangs)) {
    posterItem_.returnHome();
    game_.runtime().tweener().restart(posterHintTimeline_);
    return;
  }
  posterItem_.disarm();
  game_.runtime().stage().moveBeneathScreen(poster_);
  game_.sounds().foreground("MyPosterSound");
  visit_.start(tween(hungPoster_).fadeTo(1, 1, ease::quintOut));
  for (auto& item : nailItems_) {
    visit_.start(tween(item.object()).fadeTo(1, 0.5, ease::quintOut));
    item.arm();
  }
  game_.runtime().tweener().restart(nailHintTimeline_);
}

void Page1200::ResetMyPoster() { posterItem_.arm(); }

void Page1200::ResetPosterHint() { game_.runtime().tweener().restart(posterHintTimeline_); }

void Page1200::dragNail(int n) {
  game_.runtime().tweener().stop(nailHintTimeline_);
  nailItems_[n - 1].grab();
}

void Page1200::dropNailN(int n) {
  DragItem<Page1200>& item = nailItems_[n - 1];
  item.letGo();
  Clip& loose = *looseNails_[n - 1];
  if (loose.y() <= kNailTop && loose.x() >= kNailLeft) {
    game_.runtime().stage().moveBeneathScreen(loose);
    loose.stop();
    game_.sounds().foreground("MyHammerSound");
    visit_.start(tween(*hungNails_[n - 1])
                     .fadeTo(1, 0.5, ease::quintOut)
                     .onEnd(this, &Page1200::CheckPosterSolution));
  } else {
    item.returnHome();
  }
  game_.runtime().tweener().restart(nailHintTimeline_);
}

// Home again, the hint starts afresh, unless another nail is in the child's hand: the hint
// rests while a nail is held.
void Page1200::resetNail(int n) {
  if (!game_.runtime().input().dragged()) game_.runtime().tweener().restart(nailHintTimeline_);
  nailItems_[n - 1].arm();
}

void Page1200::ResetNailHint() { game_.runtime().tweener().restart(nailHintTimeline_); }

void Page1200::CheckPosterSolution() {
  for (const DisplayObject* n : hungNails_) {
    if (n->alpha() == 0) return;
  }
  if (partTwo_) return;
  Page1200Part2();
}

void Page1200::Page1200Part2() {
  partTwo_ = true;
  solved(&Page1200::PlayPage1200TextA);
  game_.store().setValFN(ProgressStore::kLostPoster, 1);
}

void Page1200::TheNextArrowPage1200() {
  armReplay(text2_, &Page1200::PlayPage1200TextB);
  raiseNextArrow();
}

void Page1200::PlayPage1200TextB() { replay(narrationB()); }

void Page1200::Page1200Complete() { completePage(); }

void Page1200::LeavePage1200() { leavePage(); }

}  // namespace md
