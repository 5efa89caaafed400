#pragma once

#include <string>
#include <string_view>

#include "pages/page_table.h"
#include "platform/runtime/visit.h"
#include "platform/scene/scene_file.h"
#include "shell/game.h"
#include "shell/screen.h"

namespace md {

// The narrated lifecycle every story page follows: entry, narration A, the activity, narration
// B once it is solved, the next arrow; the back arrow at any time. A page class derives from
// StoryPage<ItsOwnClass>, names its operations as the story does (Page100Next, PlayPage100TextA,
// ...) and calls the common steps below from them; only its departures are its own code.
template <class Page>
class StoryPage : public Screen {
 public:
  using Op = void (Page::*)();
  // The page's own operations that the common steps arm.
  struct Ops {
    Op next;       // narration A has ended
    Op nextArrow;  // narration B has ended
    Op complete;   // the next arrow is pressed
    Op leave;      // the back arrow is pressed
  };

  void enter() override {
    RunState& s = game_.state();
    s.My_ComeBackMenu = 100;
    if (info_.firstRun >= 0) s.My_FirstRun = info_.firstRun;
    game_.store().setValFN(ProgressStore::kPage, info_.code);
    if (info_.arrow == ArrowAtEntry::SetWaiting) {
      nextArrow_.setY(SharedControls::kNextArrowWaiting);
    } else if (info_.arrow == ArrowAtEntry::SlideDown) {
      game_.runtime().tweener().start(
          tween(nextArrow_).yTo(SharedControls::kNextArrowWaiting, 0.25), kApplicationOwner);
    }
    self().prepare();
    self().startNarrationA();
    if (info_.mapMusic) game_.sounds().CheckMapMusic();
    visit_.onPress(backArrow_, ops_.leave);
  }

 protected:
  // `pageObject` names the object holding the page's art when it is not named after the screen.
  StoryPage(Game& game, DisplayObject& root, std::string_view label, Ops ops,
            std::string_view pageObject = {})
      : game_(game),
        info_(pageInfo(label)),
        scene_(std::string(label) + ".json"),
        page_(findPage(root, pageObject.empty() ? label : pageObject)),
        text1_(requireText(page_, "Text1", scene_)),
        text2_(requireText(page_, "Text2", scene_)),
        speakerBadge_(require(page_, "SpeakerBadge", scene_)),
        nextArrow_(game.controls().nextArrow()),
        backArrow_(game.controls().backArrow()),
        visit_(game.runtime(), static_cast<StoryPage*>(this)),
        ops_(ops),
        number_(label.substr(4)) {}

  // Entry's own step, between the common ones; most pages have one.
  void prepare() {}
  // Narration A, whose end runs the page's `next`. Page 5 starts with another narration first.
  void startNarrationA() { narrate(narrationA(), ops_.next); }

  // A narration on the foreground channel, its end running `then`.
  void narrate(const std::string& handle, Op then) {
    visit_.onSoundEnd(game_.sounds().foreground(handle), then);
  }
  std::string narrationA() const { return "NarrationPage" + number_ + "A"; }
  std::string narrationB() const { return "NarrationPage" + number_ + "B"; }

  // A replay: the foreground sound sinks to silence while the narration starts again; no end
  // handler, so replaying never advances the page.
  void replay(const std::string& handle) { game_.sounds().crossFade(handle); }

  // A press on the card's words, or on the speaker badge in its corner, runs `op` (a replay).
  // The badge always does what the words do at that moment.
  void armReplay(DisplayObject& words, Op op) {
    visit_.onPress(words, op);
    visit_.onPress(speakerBadge_, op);
  }
  void disarmReplay(DisplayObject& words, Op op) {
    visit_.offPress(words, op);
    visit_.offPress(speakerBadge_, op);
  }

  // The card's words change without the card ever standing empty: `from` takes no more presses
  // at once and fades out beneath `to` as `to` fades in; once faded, it goes beneath all art.
  void swapTexts(DisplayObject& from, DisplayObject& to) {
    from.setInputEnabled(false);
    if (from.parent() == to.parent() && from.index() > to.index()) {
      from.toIndex(static_cast<size_t>(to.index()));
    }
    fadingText_ = &from;
    visit_.start(
        tween(from).fadeTo(0, 0.5, ease::quintInOut).onEnd(this, &StoryPage::TextFadedOut));
    visit_.start(tween(to).fadeTo(1, 0.5, ease::quintInOut));
  }
  void TextFadedOut() { game_.runtime().stage().moveBeneathScreen(*fadingText_); }

  // Part two's common steps: the texts swap, Text1 loses its replay (a press on the card now
  // reaches Text2), and narration B starts; its end runs `then`, the page's `nextArrow` unless
  // the page says otherwise.
  void solved(Op replayA, Op then = nullptr) {
    swapTexts(text1_, text2_);
    disarmReplay(text1_, replayA);
    narrate(narrationB(), then ? then : ops_.nextArrow);
  }

  // The next arrow bounces up into view, animating, and takes presses.
  void raiseNextArrow() {
    game_.runtime().tweener().start(
        tween(nextArrow_).yTo(game_.state().My_NextArrowYgo, 1, ease::bounceOut),
        kApplicationOwner);
    nextArrow_.play();
    visit_.onPress(nextArrow_, ops_.complete);
  }

  // Completing or leaving: everything the visit armed goes at once, every tween of the page
  // object stops, the foreground fades (unless `fade` is false), then the next screen.
  void tearDown(bool fade = true) {
    visit_.end();
    game_.runtime().cancelTweensUnder(page_);
    if (fade) game_.sounds().fadeOut(Sounds::Channel::Menu, 0.75);
  }
  void completePage(bool fade = true) {
    tearDown(fade);
    game_.showOrMainMenu(std::string(info_.next));
  }
  void leavePage(bool fade = true) {
    if (info_.handOver) game_.sounds().handOverToMenuSong();
    tearDown(fade);
    game_.router().show("MainMenu");
  }

  Page& self() { return static_cast<Page&>(*this); }

  DisplayObject& findPage(DisplayObject& root, std::string_view name) const {
    return root.name() == name ? root : require(root, name, scene_);
  }

  Game& game_;
  const PageInfo& info_;
  std::string scene_;
  DisplayObject& page_;
  TextObject& text1_;
  TextObject& text2_;
  DisplayObject& speakerBadge_;
  DisplayObject* fadingText_ = nullptr;
  Clip& nextArrow_;
  Clip& backArrow_;
  Visit<Page> visit_;
  Ops ops_;
  std::string number_;
};

}  // namespace md
