#pragma once

#include <array>
#include <vector>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The cloud page: the child swipes five thick clouds sideways along their lines until each
// drifts away, and the sun shines on Dorran's path again.
class Page1400 : public StoryPage<Page1400> {
 public:
  static constexpr int kClouds = 5;

  Page1400(Game& game, DisplayObject& root);

  void prepare();
  void Page1400Next();
  void PlayPage1400TextA();
  // MyCloud1Drag to MyCloud5Drag, MyCloud1Drop to MyCloud5Drop, ResetCloud1 to ResetCloud5 and
  // Cloud1Fade to Cloud5Fade: the press, the release, the return home and the per-frame
  // threshold check of cloud N.
  template <int N>
  void MyCloudDrag() {
    cloudDrag(N);
  }
  template <int N>
  void MyCloudDrop() {
    cloudDrop(N);
  }
  template <int N>
  void ResetCloud() {
    items_[N - 1].arm();
  }
  template <int N>
  void CloudFade() {
    cloudFade(N);
  }
  void CheckClouds();
  void Page1400Part2();
  void TheNextArrowPage1400();
  void PlayPage1400TextB();
  void Page1400Complete();
  void LeavePage1400();

 private:
  // A cloud dragged past either edge drifts away that way.
  static constexpr double kLeftEdge = 145;
  static constexpr double kRightEdge = 970;

  void cloudDrag(int n);
  void cloudDrop(int n);
  void cloudFade(int n);

  Clip& shirt_;
  Clip& expression_;
  std::array<DisplayObject*, kClouds> clouds_{};
  std::vector<DragItem<Page1400>> items_;
};

}  // namespace md
