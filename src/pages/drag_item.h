#pragma once

#include <initializer_list>
#include <optional>

#include "platform/runtime/visit.h"
#include "shell/game.h"

namespace md {

// Where a dragged item goes back to after a miss, how, and with what sound.
struct DragReturn {
  std::optional<double> x;  // only the coordinates given move
  std::optional<double> y;
  double seconds = 0.5;
  Easing ease = ease::bounceOut;
  const char* sound = nullptr;  // a sound handle, or none
};

// An object of a page that the child drags: a press on it starts the drag (its origin on the
// finger or kept at its offset, raised above the page's art if asked, kept inside its limit),
// a release anywhere ends it. The page's own handlers, named as the story names them, call these
// steps; the item is idle and armed, dragged, returning, or done.
template <class Page>
class DragItem {
 public:
  using Op = void (Page::*)();
  struct Handlers {
    Op press;    // the page's press handler for the item
    Op release;  // its screen-wide release handler
    Op home;     // runs when the return tween ends
  };

  DragItem(Game& game, Visit<Page>& visit, DisplayObject& item, bool centreLock, bool raise,
           std::optional<Rect> limit, DragReturn back, Handlers handlers)
      : game_(game), visit_(visit), item_(item), centreLock_(centreLock), raise_(raise),
        limit_(limit), back_(back), h_(handlers) {}
  // From the item's row of the drag table.
  template <class Row>
  DragItem(Game& game, Visit<Page>& visit, DisplayObject& item, const Row& row, Handlers handlers)
      : DragItem(game, visit, item, row.centreLock, row.raise, row.limit, row.back, handlers) {}

  DisplayObject& object() { return item_; }

  void arm() { visit_.onPress(item_, h_.press); }
  void disarm() { visit_.offPress(item_, h_.press); }

  // The press: no second press can restart it; a release anywhere ends it.
  void grab() {
    disarm();
    visit_.onRelease(h_.release);
    if (raise_) item_.toTop();
    visit_.startDrag(item_, centreLock_, limit_);
  }

  // The release, or a per-frame check that ends the drag with the finger still down.
  void letGo() {
    visit_.offRelease(h_.release);
    visit_.stopDrag();
  }

  // After a miss: back home, then the page's `home` (which arms it again, as a rule).
  void returnHome() {
    TweenSpec t = tween(item_).over(back_.seconds).ease(back_.ease);
    if (back_.x) t.to(Prop::X, *back_.x);
    if (back_.y) t.to(Prop::Y, *back_.y);
    visit_.start(t.onEnd(&visit_.self(), h_.home));
    if (back_.sound) game_.sounds().foreground(back_.sound);
  }

  // The target hit test: the topmost art at the drop point that is not the item's own belongs
  // directly to a target, tried in the order given.
  DisplayObject* dropTarget(std::initializer_list<DisplayObject*> targets) const {
    const Point at = centreLock_ && item_.parent() ? item_.parent()->localToCanvas(item_.position())
                                                   : game_.runtime().input().pointer();
    for (DisplayObject* t : targets) {
      if (game_.runtime().stage().dropHits(at, item_, *t)) return t;
    }
    return nullptr;
  }

 private:
  Game& game_;
  Visit<Page>& visit_;
  DisplayObject& item_;
  bool centreLock_;
  bool raise_;
  std::optional<Rect> limit_;
  DragReturn back_;
  Handlers h_;
};

}  // namespace md
