#pragma once

#include <array>

#include "pages/story_page.h"

namespace md {

// The cattail page: eight cattails by the pond sound the notes of a rising scale. The child taps
// them or sweeps a finger across them; once all eight have sounded, the page is solved.
class Page2000 : public StoryPage<Page2000> {
 public:
  static constexpr int kCattails = 8;

  Page2000(Game& game, DisplayObject& root);

  void prepare();
  void Page2000Next();
  void PlayPage2000TextA();
  // PlayCattail1 to PlayCattail8: a press on the cattail's PlayMe outside a stroke, or the
  // finger moving onto it during one.
  template <int N>
  void PlayCattail() {
    playCattail(N);
  }
  void CattailsOversOff();
  void CattailCheck();
  void Page2000Part2();
  void MibbetSways();
  void TheNextArrowPage2000();
  void PlayPage2000TextB();
  void Page2000Complete();
  void LeavePage2000();

 private:
  void playCattail(int n);
  void answerPresses();
  void clearNotes();

  Clip& shirt_;
  DisplayObject& mibbet_;
  SequenceId sway_ = 0;
  std::array<DisplayObject*, kCattails> cattails_{};
  std::array<DisplayObject*, kCattails> playMe_{};
};

}  // namespace md
