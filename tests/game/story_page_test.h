#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "story_world.h"

namespace md::test {

// A story page under test: the whole program on a store of the test's own, started to the main
// menu, then the page shown (again with `enter`) as a landing or the find-place screen shows it.
class StoryPageTest : public ::testing::Test {
 protected:
  enum class Music { Kept, Faded };

  // With `Music::Faded` the page runs without music, as after a landing, which fades the map
  // song away.
  explicit StoryPageTest(std::string page, MemoryStore store = {}, Music music = Music::Kept)
      : page_(std::move(page)), music_(music), w(std::move(store)) {}

  void SetUp() override {
    w.toMainMenu();
    enter();
  }
  void enter() {
    if (music_ == Music::Faded) w.game.sounds().KillMusic();
    w.game.router().show(page_);
    w.h.frame();
  }
  void untilNarrationAEnds(double seconds = 8) {
    w.h.untilQuiet("Nar_" + page_ + "A", seconds);
    w.h.frame();
  }
  double get(const std::string& path, const char* prop) { return w.h.get(path, prop); }

 private:
  std::string page_;
  Music music_;

 protected:
  StoryWorld w;
};

}  // namespace md::test
