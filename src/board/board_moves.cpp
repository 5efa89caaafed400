/*
 * Walks the figure along the board until My_RemainingMoves is used up, then records the square and
 * opens its page. BeginMoves starts from the stored location, step() handles one square, and the
 * end of each passing walk calls nextStep. A landing either walks to its place or plays a route
 * that carries him elsewhere; both end in YouLanded, whose chime leads to JumpToPage. build() must
 * run before a landing on the wagon, tractor, bridge or skateboard route, as it makes their
 * sequences.
 */
#include "board/board_moves.h"

#include "platform/scene/scene_file.h"
#include "shell/game.h"

namespace md {
namespace {
constexpr Point kBoardClosed1{0, -10}, kBoardClosed2{0, 10};
constexpr Point kBoardOpen1{25, 28}, kBoardOpen2{-1, 44};
}  // namespace

BoardMoves::BoardMoves(Game& game, DisplayObject& board, BoardLayout& layout,
                       const std::string& scene)
    : game_(game),
      board_(board),
      layout_(layout),
      scene_(scene),
      boy_(layout.mapBoy()),
      head_(requireClip(boy_, "MyHead", scene_)),
      arm_(requireClip(boy_, "Arm", scene_)),
      visit_(game.runtime(), this) {}

DisplayObject& BoardMoves::find(const char* path) { return require(board_, path, scene_); }

// Times in a sequence are seconds from its start. The sequences are made here once, and
// landOnRoute plays them with restart.
void BoardMoves::build() {
  DisplayObject& wagon = find("Wagon");
  DisplayObject& present1 = find("Present1");
  DisplayObject& bell = find("Bell");
  // A leg lasts 0.5 s, so legs placed 0.5 s apart join without a gap. Wagon and figure get
  // separate legs with equal times and easing, which keeps him in the wagon.
  const auto ride = [](DisplayObject& o, double x, double y, double r) {
    return tween(o).to(Prop::X, x).to(Prop::Y, y).to(Prop::Rotation, r).over(0.5).ease(ease::linear);
  };
  // He hops in until 1.5, when the sound starts with the first leg, and four legs take the ride to
  // 3.5. Present1 and the bell are faded back in from then on, so YouLanded comes at 4.0.
  wagonRide_ = visit_.sequence(
      SequenceSpec()
          .at(0, tween(boy_)
                     .curveThrough({{297, 625}, {357, 597}, {361, 620, 22.0}}, 1.5, ease::bounceOut)
                     .onEnd(this, &BoardMoves::PlayWagonSound))
          .at(1.5, ride(wagon, 431, 632, 20))
          .at(1.5, ride(boy_, 432, 650, 15))
          .at(1.5, tween(present1).fadeTo(0, 0.5, ease::quadIn))
          .at(2.0, ride(wagon, 518, 655, 0))
          .at(2.0, ride(boy_, 519, 673, 0))
          .at(2.0, tween(bell).fadeTo(0, 0.5, ease::quadIn))
          .at(2.5, ride(wagon, 564, 645, -28))
          .at(2.5, ride(boy_, 573, 660, -28))
          .at(3.0, ride(wagon, 658, 597, -25))
          .at(3.0, ride(boy_, 666, 615, -25))
          .at(3.5, tween(present1).fadeTo(1, 0.5, ease::quadIn))
          .at(3.5, tween(bell).fadeTo(1, 0.5, ease::quadIn))
          .onEnd(this, &BoardMoves::YouLanded));

  DisplayObject& tractor = find("Tractor");
  // He comes to rest at 1.75, but the tractor's second move runs longest, so YouLanded comes at
  // 1.35 + 1 = 2.35.
  tractor_ = visit_.sequence(
      SequenceSpec()
          .at(0, tween(boy_).moveTo({999, 585}, 0.75, ease::quadIn))
          .at(0.75, tween(tractor).to(Prop::X, 1009).to(Prop::Y, 491).to(Prop::Rotation, -5)
                        .over(0.5).ease(ease::linear))
          .at(1.35, tween(boy_).moveTo({976, 638}, 0.4, ease::bounceOut))
          .at(1.35, tween(tractor).to(Prop::X, 1079).to(Prop::Y, 508).to(Prop::Rotation, 0)
                        .over(1).ease(ease::linear))
          .onEnd(this, &BoardMoves::YouLanded));

  DisplayObject& bridge = find("Bridge");
  // One place for each of Board1 to Board5; the loop's bound and the array's size must agree.
  const Point scattered[5] = {{-41, -6}, {-30, 8}, {-25, 25}, {41, 23}, {47, 10}};
  SequenceSpec breaking;
  breaking.at(0, tween(boy_).curveThrough({{593, 545}, {546, 552}}, 1, ease::quadIn));
  for (int i = 0; i < 5; ++i) {
    DisplayObject& plank = require(bridge, "Board" + std::to_string(i + 1), scene_);
    breaking.at(1, tween(plank).moveTo(scattered[i], 0.5, ease::bounceOut));
  }
  bridgeOut_ = visit_.sequence(std::move(breaking.onEnd(this, &BoardMoves::ShortCutTo4)));

  DisplayObject& board = find("Skateboard");
  // He and the board move together from 1.25 to 1.75, then part; his drop ends last, at 2.25.
  skateboard_ = visit_.sequence(
      SequenceSpec()
          .at(0, tween(boy_).curveThrough({{833, 280}, {863, 245}, {871, 256}}, 1, ease::quadIn))
          .at(1.25, tween(board).moveTo({777, 289}, 0.5, ease::linear))
          .at(1.25, tween(boy_).moveTo({777, 291}, 0.5, ease::linear))
          .at(1.75, tween(board).curveThrough({{853, 228, -90.0}, {876, 255, 0.0}}, 0.4, ease::quadIn))
          .at(1.75, tween(boy_).moveTo({770, 298}, 0.5, ease::bounceOut))
          .onEnd(this, &BoardMoves::YouLanded));
}

void BoardMoves::store(int location, int page) {
  storeLocation(location);
  game_.store().setValFN(ProgressStore::kPage, page);
}

// Leaves the stored page as it was; used where a shortcut stores the final square and page later.
void BoardMoves::storeLocation(int location) {
  game_.store().setValFN(ProgressStore::kLocation, location);
}

// A missing location counts as -1 and, like 30 or more, starts nothing. Location 0 takes the
// slide; 12 goes on to square 13.
void BoardMoves::BeginMoves() {
  const auto at = game_.store().getValFN(ProgressStore::kLocation).value_or(-1);
  if (at == 0) {
    DowntheSlide();
  } else if (at >= 1 && at <= 29) {
    MoveToSquare(static_cast<int>(at) + 1);
  }
}

void BoardMoves::DowntheSlide() {
  game_.sounds().foreground("MySlidingBoard");
  // The slide itself spends no move: nextStep then enters square 1, which takes the first.
  current_ = 1;
  visit_.start(tween(boy_)
                   .pathThrough({{150, 512, 54.0}, {127, 551, 38.0}, {144, 595, 4.0},
                                 {176, 630, -22.0}, {232, 660, -55.0}},
                                2, ease::quadIn)
                   .onEnd(this, &BoardMoves::nextStep));
}

// The tween's callback carries no argument, so the square to enter next waits in current_.
void BoardMoves::nextStep() { MoveToSquare(current_); }

void BoardMoves::MoveToSquare(int square) {
  // Without a step the walk just stops. step() relies on this check, and also on every square with
  // a step having an entry in the square table.
  if (!findStep(square)) return;
  current_ = square;
  step(square);
}

void BoardMoves::step(int square) {
  const Step& s = *findStep(square);
  const Square& sq = *findSquare(square);
  RunState& state = game_.state();
  // The last square is a landing however many moves are left; the surplus is dropped.
  if (square == kLastSquare) {
    find("Gate").setVisible(false);
    game_.sounds().foreground(s.sound);
    game_.sounds().foreground("MyOpenGate");
    head_.gotoAndStop("Happy");
    layout_.face(Facing::Right, game_.selectedShirt());
    state.My_LayerOrder = 3;
    layout_.SortLayers(3);
    state.My_RemainingMoves = 0;
    store(30, 3000);
    walk(s, s.to, &BoardMoves::YouLanded);
    return;
  }
  if (s.sound) game_.sounds().foreground(s.sound);
  layout_.face(sq.facing, game_.selectedShirt());
  // Counted down before the test: from location 4 with 3 moves, squares 5 and 6 leave 2 and 1 and
  // are passed, and square 7 leaves 0 and is landed on.
  --state.My_RemainingMoves;
  state.My_LayerOrder = sq.group;
  layout_.SortLayers(sq.group);
  if (state.My_RemainingMoves <= 0) {
    land(s);
  } else {
    pass(s);
  }
}

void BoardMoves::pass(const Step& s) {
  extra(s.passing);
  // Set before the walk, because nextStep reads it when the walk ends.
  current_ = s.square + 1;
  walk(s, s.to, &BoardMoves::nextStep);
}

void BoardMoves::land(const Step& s) {
  head_.gotoAndStop(s.scared ? "Scared" : "Happy");
  const Square& sq = *findSquare(s.square);
  // A route replaces the ordinary landing: landOnRoute does its own storing, and s.landing is not
  // played.
  if (sq.route != Route::None) {
    landOnRoute(sq, s);
    return;
  }
  store(sq.landingLocation, sq.landingPage);
  extra(s.landing);
  walk(s, s.landingTo.value_or(s.to), &BoardMoves::YouLanded);
}

void BoardMoves::landOnRoute(const Square& sq, const Step& s) {
  Tweener& tw = game_.runtime().tweener();
  Sounds& sounds = game_.sounds();
  switch (sq.route) {
    case Route::Wagon:
      store(5, 500);
      boy_.toTop();
      // Raised after him, so the wagon is drawn over him.
      find("Wagon").toTop();
      tw.restart(wagonRide_);
      sounds.foreground("NarrationWagonRide");
      break;
    case Route::Alley:
      storeLocation(6);
      sounds.foreground("NarrationAlley");
      walk(s, s.to, &BoardMoves::ShortCutTo11);
      break;
    case Route::Tractor:
      store(8, 800);
      tw.restart(tractor_);
      sounds.foreground("NarrationConstruction");
      break;
    case Route::Bridge:
      storeLocation(15);
      tw.restart(bridgeOut_);
      sounds.foreground("NarrationBridge");
      sounds.foreground("MyBridgeBreak");
      break;
    case Route::LogSlide:
      sounds.foreground("NarrationSlide");
      // The boards start closing at 1.5, half a second into the slide that follows the 1 s walk.
      // Nothing is stored until ShortCutTo18.
      extra(StepExtra::BoardsClose);
      walk(s, s.to, &BoardMoves::ShortCutTo18);
      break;
    case Route::Skateboard:
      store(28, 2800);
      tw.restart(skateboard_);
      sounds.foreground("NarrationSkateboard");
      break;
    case Route::None:
      break;
  }
}

void BoardMoves::walk(const Step& s, Point to, void (BoardMoves::*then)()) {
  // Square 1 follows the slide, so a short 0.25 s path is enough; it also brings the third value
  // from the slide's last -55.0 back to 0.0. Other squares take a 1 s curve by way of s.through.
  TweenSpec t = s.square == 1
                    ? tween(boy_).pathThrough({{to.x, to.y, 0.0}}, 0.25, ease::quadIn)
                    : tween(boy_).curveThrough({{s.through.x, s.through.y}, {to.x, to.y}}, 1, ease::quadIn);
  visit_.start(t.onEnd(this, then));
}

// Out from 0 to 0.5 and back from 1.5 to 2.0. A walk lasts 1 s, so when he goes on, the prop
// returns during the next step.
void BoardMoves::fadeAwayAndBack(DisplayObject& prop) {
  visit_.start(tween(prop).fadeTo(0, 0.5, ease::quadIn));
  visit_.start(tween(prop).fadeTo(1, 0.5, ease::quadIn).delay(1.5));
}

// The prop is gone at 0.25 + 0.5 = 0.75; only then does the arm change to hold it, before the 1 s
// walk ends.
void BoardMoves::pickUp(DisplayObject& prop, void (BoardMoves::*hold)()) {
  visit_.start(tween(prop).fadeTo(0, 0.5, ease::quadIn).delay(0.25).onEnd(this, hold));
}

void BoardMoves::extra(StepExtra e) {
  switch (e) {
    case StepExtra::None: break;
    case StepExtra::WagonFades: fadeAwayAndBack(find("Wagon")); break;
    case StepExtra::Present1Fades: fadeAwayAndBack(find("Present1")); break;
    case StepExtra::BellFades: fadeAwayAndBack(find("Bell")); break;
    case StepExtra::Present2Fades: fadeAwayAndBack(find("Present2")); break;
    case StepExtra::FogFades: fadeAwayAndBack(find("Fog")); break;
    case StepExtra::ThornsFade: fadeAwayAndBack(find("TopStuff.Thorns")); break;
    case StepExtra::Present3Fades: fadeAwayAndBack(find("Present3")); break;
    case StepExtra::SkateboardFades: fadeAwayAndBack(find("Skateboard")); break;
    case StepExtra::BellBack:
      // Undoes the held bell: the arm returns to frame 1 while the bell, left at alpha 0 by
      // ResetBoard or pickUp, fades in.
      arm_.gotoAndStop(1);
      visit_.start(tween(find("Bell")).fadeTo(1, 0.5, ease::quadIn));
      break;
    case StepExtra::BoardsOpenAndClose: {
      DisplayObject& b1 = find("Boards.Board1");
      DisplayObject& b2 = find("Boards.Board2");
      visit_.start(tween(b1).moveTo(kBoardOpen1, 0.5, ease::quadIn));
      visit_.start(tween(b2).moveTo(kBoardOpen2, 0.5, ease::quadIn));
      visit_.start(tween(b1).moveTo(kBoardClosed1, 0.5, ease::quadIn).delay(1.5));
      visit_.start(tween(b2).moveTo(kBoardClosed2, 0.5, ease::quadIn).delay(1.5));
      break;
    }
    case StepExtra::BoardsClose:
      visit_.start(tween(find("Boards.Board1")).moveTo(kBoardClosed1, 0.5, ease::quadIn).delay(1.5));
      visit_.start(tween(find("Boards.Board2")).moveTo(kBoardClosed2, 0.5, ease::quadIn).delay(1.5));
      break;
    case StepExtra::PickUpPresent1: pickUp(find("Present1"), &BoardMoves::HoldPresent); break;
    case StepExtra::PickUpPresent2: pickUp(find("Present2"), &BoardMoves::HoldPresent); break;
    case StepExtra::PickUpPresent3: pickUp(find("Present3"), &BoardMoves::HoldPresent); break;
    case StepExtra::PickUpBell: pickUp(find("Bell"), &BoardMoves::HoldBell); break;
  }
}

void BoardMoves::HoldPresent() { arm_.gotoAndStop(2); }
void BoardMoves::HoldBell() { arm_.gotoAndStop(3); }
void BoardMoves::PlayWagonSound() { game_.sounds().foreground("MyWagonRide"); }

void BoardMoves::ShortCutTo11() {
  store(11, 1100);
  game_.sounds().foreground("MyWalkingDirt");
  visit_.start(tween(boy_).moveTo({848, 418}, 1, ease::quadIn).onEnd(this, &BoardMoves::YouLanded));
}

void BoardMoves::ShortCutTo4() {
  // Replaces the region step() set for the bridge square, so the art is stacked for where he
  // falls.
  game_.state().My_LayerOrder = 1;
  layout_.SortLayers(1);
  store(4, 400);
  visit_.start(tween(boy_).moveTo({574, 682}, 1, ease::bounceOut).onEnd(this, &BoardMoves::YouLanded));
}

void BoardMoves::ShortCutTo18() {
  game_.sounds().foreground("MyWoodSlide");
  layout_.face(Facing::Left, game_.selectedShirt());
  game_.state().My_LayerOrder = 2;
  layout_.SortLayers(2);
  store(18, 1800);
  visit_.start(tween(boy_).moveTo({395, 345}, 1.5, ease::bounceOut).onEnd(this, &BoardMoves::YouLanded));
}

void BoardMoves::YouLanded() {
  // The music takes 4 s to fade, but the page does not wait for it, only for the chime.
  game_.sounds().fadeOut(Sounds::Channel::Music, 4, &Sounds::KillMapMusic);
  // Every way here has stored the location and page first, so nothing is left to record when the
  // chime ends.
  visit_.onSoundEnd(game_.sounds().foreground("MyYouLandedSound"), &BoardMoves::LandedChimeEnded);
}

void BoardMoves::LandedChimeEnded() { game_.JumpToPage(); }

}  // namespace md
