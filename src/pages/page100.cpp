#include "pages/page100.h"

#include "pages/drag_table.h"

namespace md {

Page100::Page100(Game& game, DisplayObject& root)
    : StoryPage(game, root, "Page100",
                {&Page100::Page100Next, &Page100::TheNextArrowPage100, &Page100::Page100Complete,
                 &Page100::LeavePage100}),
      bucket_(require(page_, "Bucket", scene_)),
      frog_(require(page_, "Frog", scene_)),
      bucketItem_(game, visit_, bucket_, dragRow("Page100", "Bucket"),
                  {&Page100::MyBucketDrag, &Page100::MyBucketDrop, &Page100::ResetBucket}) {}

void Page100::prepare() {
  hint_ = visit_.sequence(SequenceSpec()
                              .then(tween(bucket_).yTo(515, 0.25, ease::quintOut).delay(2))
                              .then(tween(bucket_).yTo(537, 0.5, ease::bounceOut))
                              .onEnd(this, &Page100::ResetBucketHint));
  frogJump_ = visit_.sequence(SequenceSpec()
                                  .then(tween(frog_).yTo(481, 0.5, ease::quintOut))
                                  .then(tween(frog_).yTo(505, 0.25, ease::bounceOut))
                                  .onEnd(this, &Page100::ResetFrogButton));
}

void Page100::Page100Next() {
  armReplay(text1_, &Page100::PlayPage100TextA);
  bucketItem_.arm();
  visit_.onFrame(&Page100::BucketLiftOff);
  game_.runtime().tweener().play(hint_);
}

void Page100::PlayPage100TextA() { replay(narrationA()); }

void Page100::MyBucketDrag() {
  game_.runtime().tweener().stop(hint_);
  bucketItem_.grab();
}

void Page100::MyBucketDrop() {
  bucketItem_.letGo();
  bucketItem_.returnHome();
}

void Page100::ResetBucket() { bucketItem_.arm(); }

void Page100::BucketLiftOff() {
  if (!(bucket_.y() < kLiftOff)) return;
  game_.runtime().tweener().stop(hint_);
  visit_.offFrame(&Page100::BucketLiftOff);
  bucketItem_.letGo();
  visit_.start(tween(bucket_).yTo(-209, 1.25, ease::quintOut));
  Page100Part2();
}

void Page100::ResetBucketHint() { game_.runtime().tweener().restart(hint_); }

void Page100::Page100Part2() { solved(&Page100::PlayPage100TextA); }

void Page100::TheNextArrowPage100() {
  MyFrogCroak();
  armReplay(text2_, &Page100::PlayPage100TextB);
  raiseNextArrow();
}

void Page100::PlayPage100TextB() { replay(narrationB()); }

void Page100::MyFrogCroak() {
  visit_.offPress(frog_, &Page100::MyFrogCroak);
  game_.sounds().foreground("Froggy");
  game_.runtime().tweener().restart(frogJump_);
}

void Page100::ResetFrogButton() { visit_.onPress(frog_, &Page100::MyFrogCroak); }

void Page100::Page100Complete() { completePage(); }

void Page100::LeavePage100() { leavePage(); }

}  // namespace md
