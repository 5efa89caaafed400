#pragma once

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The bucket page: the child lifts the bucket off the ground and finds the frog under it.
class Page100 : public StoryPage<Page100> {
 public:
  Page100(Game& game, DisplayObject& root);

  void prepare();
  void Page100Next();
  void PlayPage100TextA();
  void MyBucketDrag();
  void MyBucketDrop();
  void ResetBucket();
  void BucketLiftOff();
  void ResetBucketHint();
  void Page100Part2();
  void TheNextArrowPage100();
  void PlayPage100TextB();
  void MyFrogCroak();
  void ResetFrogButton();
  void Page100Complete();
  void LeavePage100();

 private:
  static constexpr double kLiftOff = 280;

  DisplayObject& bucket_;
  DisplayObject& frog_;
  DragItem<Page100> bucketItem_;
  SequenceId hint_ = 0;
  SequenceId frogJump_ = 0;
};

}  // namespace md
