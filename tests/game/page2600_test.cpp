#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/scene/clip.h"
#include "story_world.h"

namespace md {
namespace {

constexpr Point kHand{420, 600};  // the umbrella held here has its handle in Dorran's hand
constexpr Point kAway{800, 450};  // far from the hand

// The umbrella page as it opens after a landing, which fades the map song away.
struct Rain {
  std::unique_ptr<test::StoryWorld> world = std::make_unique<test::StoryWorld>();
  test::StoryWorld& w = *world;

  Rain() {
    w.toMainMenu();
    w.game.sounds().KillMusic();
    w.game.router().show("Page2600");
    w.h.frame();
  }
  double get(const std::string& path, const char* prop) { return w.h.get(path, prop); }
  bool playing(const std::string& clip) { return static_cast<Clip&>(w.h.object(clip)).playing(); }
  // The volume of the rain loop, or -1 when it is not sounding.
  double rain() const {
    for (const auto& p : w.audio.playing()) {
      if (p.asset == "Raining") return p.volume;
    }
    return -1;
  }
  void untilNarrationAEnds() {
    w.h.untilQuiet("Nar_Page2600A", 5);
    w.h.frame();
  }
  // Takes the umbrella and carries it, one frame a point, without letting go.
  void carry(std::initializer_list<Point> points) {
    w.h.press(w.h.pointOn("UmbrellaDown"));
    w.h.frame();
    for (Point p : points) {
      w.h.move(p);
      w.h.frame();
    }
  }
  void letGo(Point at) {
    w.h.release(at);
    w.h.frame();
  }
  // Takes the umbrella up beside Mibbet, lets it turn on its side and brings its handle to the
  // hand, the finger still down.
  void giveToDorran() {
    carry({{480, 600}});
    w.h.wait(0.3);
    w.h.move(kHand);
    w.h.frame();
  }
  bool opened() { return get("UmbrellaUp", "visible") == 1; }
  void letGoAway() {
    untilNarrationAEnds();
    carry({kAway});
    letGo(kAway);
  }
  void untilNextArrow() {
    untilNarrationAEnds();
    giveToDorran();
    letGo(kHand);
    w.h.untilQuiet("UmbrellaOpen", 2);
    w.h.untilQuiet("Nar_Page2600B", 5);
    w.h.wait(1.1);
  }
};

struct Umbrella : ::testing::Test, Rain {};

TEST_F(Umbrella, TheEntryStartsTheRainWithNarrationAAndWaitsForItsEnd) {
  EXPECT_EQ(w.store.get("My_CurrentPage"), 2600);
  EXPECT_EQ(w.h.var("My_ComeBackMenu"), 100);
  EXPECT_EQ(w.h.var("My_FirstRun"), 0);
  EXPECT_EQ(w.h.playing(), "Nar_Page2600A:1.00 Raining:1.00");
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 6);
  EXPECT_EQ(get("Dorran.Head", "frame"), 2);
  EXPECT_EQ(get("Dorran.BackArm", "frame"), 1);
  EXPECT_EQ(get("Dorran.MyShirt", "frame"), 1);
  EXPECT_EQ(get("UmbrellaUp", "visible"), 0);
  EXPECT_EQ(get("UmbrellaMask", "visible"), 0);
  EXPECT_EQ(get("RainMask", "y"), 0);
  for (const char* clip : {"Rain1", "Rain4", "Rain5", "Rain6", "Rain7", "Rain10"}) {
    EXPECT_TRUE(playing(clip)) << clip;
  }
  // During narration A the umbrella does not answer, not even held over the hand.
  w.h.hold("UmbrellaDown", kHand, 0.3);
  w.h.frame();
  EXPECT_EQ(get("UmbrellaDown", "x"), 550);
  EXPECT_FALSE(opened());
  w.h.release(kHand);
  untilNarrationAEnds();
  EXPECT_FALSE(opened());  // it rests clear of the hand
}

TEST_F(Umbrella, HeldOverTheHandItOpensAtOnceAndNarrationBWaitsForTheOpeningSound) {
  untilNarrationAEnds();
  carry({{480, 600}});
  w.h.wait(0.3);
  EXPECT_LT(get("UmbrellaDown", "rotation"), -60);  // it turns on its side when taken
  EXPECT_FALSE(opened());
  w.h.move(kHand);
  w.h.frame();
  EXPECT_TRUE(opened());
  EXPECT_EQ(w.rt.input().dragged(), nullptr);  // the finger is still down
  EXPECT_EQ(get("UmbrellaDown", "visible"), 0);
  EXPECT_EQ(get("UmbrellaMask", "visible"), 1);
  EXPECT_EQ(get("Dorran.BackArm", "frame"), 3);
  EXPECT_EQ(get("Dorran.Face.Expression", "frame"), 2);
  EXPECT_EQ(get("RainMask", "y"), -556);
  for (const char* clip : {"Rain4", "Rain5", "Rain6", "Rain7"}) {
    EXPECT_FALSE(playing(clip)) << clip;
    EXPECT_EQ(get(clip, "visible"), 0) << clip;
  }
  EXPECT_TRUE(playing("Rain1"));  // the rest of the rain falls on
  EXPECT_EQ(get("Rain8", "visible"), 1);
  EXPECT_EQ(w.h.playing(), "Raining:1.00 UmbrellaOpen:1.00");

  letGo(kHand);  // the later release does nothing
  EXPECT_EQ(w.count("UmbrellaDrop"), 0);
  EXPECT_EQ(get("UmbrellaDown", "visible"), 0);
  // Replaying A over the opening sound fades that sound, whose end still brings narration B.
  w.h.tap("Text1");
  EXPECT_EQ(w.count("Nar_Page2600A"), 1);
  EXPECT_EQ(w.count("Nar_Page2600B"), 0);
  w.h.untilQuiet("UmbrellaOpen", 1);
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page2600B"), 1);
  w.h.wait(0.6);
  EXPECT_EQ(get("Text2", "alpha"), 1);
  EXPECT_EQ(get("Text1", "alpha"), 0);
  w.h.untilQuiet("Nar_Page2600B", 5);
  w.h.wait(1.1);
  EXPECT_EQ(get("NextArrow", "y"), 685);
  EXPECT_EQ(rain(), 1);
  w.h.tap("NextArrow");
  w.h.frame();
  EXPECT_EQ(w.h.screen(), "Page1");
}

TEST_F(Umbrella, LetGoAwayFromTheHandItTurnsUprightAndBouncesHomeWithItsDropSound) {
  untilNarrationAEnds();
  carry({kAway});
  w.h.wait(0.8);
  EXPECT_EQ(get("UmbrellaDown", "rotation"), -90);  // carried on its side
  letGo(kAway);
  EXPECT_EQ(w.count("UmbrellaDrop"), 1);
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
  w.h.wait(0.8);
  EXPECT_EQ(get("UmbrellaDown", "x"), 550);
  EXPECT_EQ(get("UmbrellaDown", "y"), 633);
  EXPECT_EQ(get("UmbrellaDown", "rotation"), 0);
  EXPECT_FALSE(opened());
  EXPECT_EQ(get("Text2", "alpha"), 0);
  giveToDorran();  // and it can be given to Dorran after all
  EXPECT_TRUE(opened());
}

// After a hold past the end of its turn the umbrella can be caught again on its way home; let
// go before the turn has ended, it can be taken again only once it is home.
TEST(UmbrellaCatch, OnItsWayHomeItCanBeCaughtOnlyAfterAHoldLongerThanItsTurn) {
  const struct {
    double hold;
    bool caught;
  } cases[] = {{1.0, true}, {0.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hold);
    Rain r;
    r.untilNarrationAEnds();
    r.carry({kAway});
    r.w.h.wait(c.hold);
    r.letGo(kAway);
    r.w.h.wait(0.2);
    ASSERT_GT(r.get("UmbrellaDown", "x"), 550);  // on its way
    r.carry({{900, 400}});
    EXPECT_EQ(r.w.rt.input().dragged() != nullptr, c.caught);
    EXPECT_EQ(r.get("UmbrellaDown", "x") == 900, c.caught);
    r.letGo({900, 400});
    r.w.h.wait(0.8);
    EXPECT_EQ(r.get("UmbrellaDown", "x"), 550);
    EXPECT_EQ(r.get("UmbrellaDown", "rotation"), 0);
    r.carry({{900, 400}});  // home, it answers
    EXPECT_EQ(r.get("UmbrellaDown", "x"), 900);
  }
}

TEST_F(Umbrella, LetGoBeyondTheHandItOpensOnItsWayHome) {
  untilNarrationAEnds();
  carry({{550, 400}, {150, 400}, {150, 640}});  // over the top, to beyond the hand
  w.h.wait(0.8);  // turned on its side, the handle towards the edge of the page
  EXPECT_FALSE(opened());
  letGo({150, 640});
  EXPECT_EQ(w.count("UmbrellaDrop"), 1);
  w.h.wait(0.75);
  EXPECT_TRUE(opened());
  EXPECT_EQ(get("UmbrellaDown", "visible"), 0);
  w.h.untilQuiet("UmbrellaOpen", 1);
  w.h.frame();
  EXPECT_EQ(w.count("Nar_Page2600B"), 1);
  // Once open, nothing of the closed umbrella can be taken: where it stood is only rain.
  w.h.press({550, 633});
  w.h.frame();
  EXPECT_EQ(w.rt.input().dragged(), nullptr);
}

// Either arrow leaves with the rain fading out over the first second of the next screen; then it
// stops, and it plays nowhere else.
TEST(UmbrellaExits, EitherArrowFadesTheRainOverOneSecondOfTheNextScreen) {
  const struct {
    const char* when;
    void (Rain::*before)();
    const char* arrow;
    const char* next;
  } cases[] = {
      {"back arrow during narration A", nullptr, "BackArrow", "MainMenu"},
      {"back arrow with the umbrella on its way home", &Rain::letGoAway, "BackArrow", "MainMenu"},
      {"next arrow", &Rain::untilNextArrow, "NextArrow", "Page1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Rain r;
    if (c.before) (r.*c.before)();
    r.w.h.tap(c.arrow);
    r.w.h.frame();
    EXPECT_EQ(r.w.h.screen(), c.next);
    r.w.h.wait(0.5);
    EXPECT_GT(r.rain(), 0.2);
    EXPECT_LT(r.rain(), 0.8);
    r.w.h.wait(0.52);
    EXPECT_EQ(r.rain(), -1);
    r.w.h.wait(4);  // narration A's end, had it not been left, and the page never acts again
    EXPECT_EQ(r.w.h.screen(), c.next);
    EXPECT_EQ(r.rain(), -1);
    EXPECT_EQ(r.w.count("Nar_Page2600B"), 0);
  }
}

TEST(UmbrellaReturn, AReturnFromTheBackgroundStartsTheRainAndThePageAfresh) {
  Rain r;
  r.untilNarrationAEnds();
  r.giveToDorran();
  ASSERT_TRUE(r.opened());
  r.w.h.deactivate();
  r.w.h.frame();
  EXPECT_EQ(r.w.h.screen(), "Exit");
  EXPECT_EQ(r.w.h.playing(), "-");
  r.w.h.activate();
  r.w.h.frame();
  r.letGo(kHand);  // the finger comes up on the new visit: nothing to let go
  EXPECT_EQ(r.w.h.screen(), "Page2600");
  EXPECT_EQ(r.w.h.playing(), "Nar_Page2600A:1.00 Raining:1.00");
  EXPECT_FALSE(r.opened());
  EXPECT_EQ(r.get("UmbrellaDown", "visible"), 1);
  EXPECT_EQ(r.get("UmbrellaDown", "x"), 550);
  EXPECT_EQ(r.get("UmbrellaDown", "rotation"), 0);
  EXPECT_EQ(r.get("RainMask", "y"), 0);
  EXPECT_EQ(r.get("Rain4", "visible"), 1);
  EXPECT_TRUE(r.playing("Rain4"));
  EXPECT_EQ(r.get("Dorran.BackArm", "frame"), 1);
  EXPECT_EQ(r.get("Dorran.Face.Expression", "frame"), 6);
  EXPECT_EQ(r.get("Text2", "alpha"), 0);
  // The new rain is the one the back arrow fades.
  r.w.h.tap("BackArrow");
  r.w.h.frame();
  EXPECT_EQ(r.w.h.screen(), "MainMenu");
  r.w.h.wait(0.5);
  EXPECT_GT(r.rain(), 0.2);
  EXPECT_LT(r.rain(), 0.8);
  r.w.h.wait(0.52);
  EXPECT_EQ(r.rain(), -1);
}

TEST(UmbrellaReturn, RainFadingOnTheMenuStopsWithEverythingAndDoesNotComeBack) {
  Rain r;
  r.w.h.tap("BackArrow");
  r.w.h.frame();
  r.w.h.wait(0.4);
  r.w.h.deactivate();
  r.w.h.frame();
  EXPECT_EQ(r.rain(), -1);
  r.w.h.activate();
  r.w.h.frame();
  EXPECT_EQ(r.w.h.screen(), "MainMenu");
  r.w.h.wait(1.5);
  EXPECT_EQ(r.rain(), -1);
}

}  // namespace
}  // namespace md
