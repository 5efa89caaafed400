#pragma once

#include <array>
#include <memory>

#include "pages/drag_item.h"
#include "pages/story_page.h"

namespace md {

// The fence page: two boards have fallen out of the garden fence; the child stands each one up
// and lays it back in its gap, and the fence is mended once both have come to rest there.
class Page2400 : public StoryPage<Page2400> {
 public:
  static constexpr int kBoards = 2;

  Page2400(Game& game, DisplayObject& root);

  void Page2400Next();
  void PlayPage2400TextA();
  // MyBoard1Drag, MyBoard2Drag: the press on a board.
  template <int N>
  void MyBoardDrag() {
    drag(N);
  }
  // MyBoard1Drop, MyBoard2Drop: the release while that board is held.
  template <int N>
  void MyBoardDrop() {
    drop(N);
  }
  // ResetBoard1, ResetBoard2: the board lies slanted at home again and can be taken.
  template <int N>
  void ResetBoard() {
    boards_[N - 1].item->arm();
  }
  void CheckBoards();
  void Page2400Part2();
  void TheNextArrowPage2400();
  void PlayPage2400TextB();
  void Page2400Complete();
  void LeavePage2400();

 private:
  struct Board {
    DisplayObject* object;
    std::unique_ptr<DragItem<Page2400>> item;
    bool laid = false;  // let go on the zone: on its way to its place, or there
  };

  void drag(int n);
  void drop(int n);

  DisplayObject& dropZone_;
  DisplayObject& fallenShadow_;
  std::array<Board, kBoards> boards_;
};

}  // namespace md
