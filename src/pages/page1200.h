#pragma once

#include <array>
#include <vector>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The poster page: the child drags the lost poster the wind blew down back up onto the fence,
// then drives its four nails in one by one; from then on the board shows it hanging there.
class Page1200 : public StoryPage<Page1200> {
 public:
  static constexpr int kNails = 4;

  Page1200(Game& game, DisplayObject& root);

  void prepare();
  void Page1200Next();
  void PlayPage1200TextA();
  void pickUpPoster();
  void dropPoster();
  void ResetMyPoster();
  void ResetPosterHint();
  // DragNail1 to DragNail4, dropNail1 to dropNail4 and ResetMyNailA1 to ResetMyNailA4: the
  // press, the release and the return home of loose nail N.
  template <int N>
  void DragNail() {
    dragNail(N);
  }
  template <int N>
  void dropNail() {
    dropNailN(N);
  }
  template <int N>
  void ResetMyNailA() {
    resetNail(N);
  }
  void ResetNailHint();
  void CheckPosterSolution();
  void Page1200Part2();
  void TheNextArrowPage1200();
  void PlayPage1200TextB();
  void Page1200Complete();
  void LeavePage1200();

 private:
  // The poster hangs anywhere this high, on its place or not.
  static constexpr double kPosterHangs = 484;
  // A nail goes in when dropped this high and this far right, onto the hung poster.
  static constexpr double kNailTop = 565;
  static constexpr double kNailLeft = 630;

  void dragNail(int n);
  void dropNailN(int n);
  void resetNail(int n);

  DisplayObject& poster_;
  DisplayObject& hungPoster_;
  std::array<Clip*, kNails> looseNails_{};
  std::array<DisplayObject*, kNails> hungNails_{};
  DragItem<Page1200> posterItem_;
  std::vector<DragItem<Page1200>> nailItems_;
  SequenceId posterHintTimeline_ = 0;
  SequenceId nailHintTimeline_ = 0;
  bool partTwo_ = false;
};

}  // namespace md
