#pragma once

#include <array>

#include "pages/story_page.h"

namespace md {

// The spiders' corner: three spiders drop in on their threads, and each one the child taps
// climbs away; the page is solved when all three are out of the picture.
class Page2200 : public StoryPage<Page2200> {
 public:
  static constexpr int kSpiders = 3;

  Page2200(Game& game, DisplayObject& root);

  void prepare();
  void startNarrationA();
  // PlaySpider1 to PlaySpider3: the spider's drop-in starts.
  template <int N>
  void PlaySpider() {
    playSpider(N);
  }
  void Page2200Next();
  void PlayPage2200TextA();
  // GoAwaySpider1 to GoAwaySpider3: a tap on the spider.
  template <int N>
  void GoAwaySpider() {
    goAway(N);
  }
  void CheckSpiders();
  void Page2200Part2();
  void TheNextArrowPage2200();
  void PlayPage2200TextB();
  void Page2200Complete();
  void LeavePage2200();

 private:
  void playSpider(int n);
  void goAway(int n);

  Clip& shirt_;
  std::array<Clip*, kSpiders> spiders_{};
  bool solved_ = false;
};

}  // namespace md
