/*
 * Exercises DragItem with simulated presses, moves and releases on a small page built in code. The
 * page's handlers drive each item: a press leads to grab, a release to letGo, and returnHome ends
 * in a handler that arms the item again. The penny is judged by what lies under it at the drop,
 * the bucket by its height on every frame of the drag. The handlers write outcomes into a log,
 * which the tests read along with the items' positions.
 */
#include "pages/drag_item.h"

#include <gtest/gtest.h>

#include "platform/scene/drawing.h"
#include "story_world.h"

namespace md {
namespace {

// The rectangle fills its view box from 0,0, so the clip's position is the art's top left corner.
// Water at 300,400 thus covers x 300 to 700 and y 400 to 600.
std::unique_ptr<Clip> box(const std::string& name, double w, double h, double x, double y) {
  auto c = std::make_unique<Clip>(name);
  c->addFrame(Drawing::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " +
                                   std::to_string(w) + " " + std::to_string(h) + "'><rect width='" +
                                   std::to_string(w) + "' height='" + std::to_string(h) +
                                   "'/></svg>",
                               name));
  c->setPosition({x, y});
  return c;
}

// A small page: a pond with a lily pad on it and a reed inside it, a centre-locked penny raised
// on press, and a bucket on a vertical line judged by a per-frame lift-off check.
struct Pond {
  Game& game;
  DisplayObject& page;
  DisplayObject& water;
  DisplayObject& penny;
  DisplayObject& bucket;
  Visit<Pond> visit;
  DragItem<Pond> pennyItem;
  // The limit is 0 wide and 600 high from -100, so x stays 900 while y runs from -100 to 500. Its
  // home names only a y.
  DragItem<Pond> bucketItem;
  std::vector<std::string> log;

  // Children are added in member order, which is also their stacking order. The comma expression
  // slips the lily in between water and penny without a member of its own. The visit is declared
  // before the two items because both are built from it.
  Pond(Game& g, DisplayObject& p)
      : game(g),
        page(p),
        water(p.addChild(box("Water", 400, 200, 300, 400))),
        penny((p.addChild(box("Lily", 100, 100, 600, 400)),
               p.addChild(box("Penny", 40, 40, 100, 600)))),
        bucket(p.addChild(box("Bucket", 100, 100, 900, 500))),
        visit(g.runtime(), this),
        pennyItem(g, visit, penny, true, true, std::nullopt,
                  {100, 600, 0.5, ease::bounceOut, "MyCoinDrop"},
                  {&Pond::PennyDrag, &Pond::PennyDrop, &Pond::PennyHome}),
        bucketItem(g, visit, bucket, false, false, Rect{900, -100, 0, 600}, {std::nullopt, 500},
                   {&Pond::BucketDrag, &Pond::BucketDrop, &Pond::BucketHome}) {
    water.addChild(box("Reed", 50, 50, 20, 20));
    // The penny's art is centred on its origin, as a centre-locked item's is drawn.
    pennyItem.arm();
    bucketItem.arm();
  }
  void PennyDrag() { pennyItem.grab(); }
  void PennyDrop() {
    pennyItem.letGo();
    DisplayObject* hit = pennyItem.dropTarget({&water, &page});
    log.push_back(hit ? hit->name() : "miss");
    // After a hit the penny stays where it was dropped, and nothing here arms it again. After a
    // miss, PennyHome does so once the return is over.
    if (!hit) pennyItem.returnHome();
  }
  void PennyHome() {
    log.push_back("home");
    pennyItem.arm();
  }
  void BucketDrag() {
    bucketItem.grab();
    // The check runs only during a drag: either the drop or the lift-off itself takes it off
    // again.
    visit.onFrame(&Pond::BucketLiftOff);
  }
  void BucketDrop() {
    bucketItem.letGo();
    visit.offFrame(&Pond::BucketLiftOff);
    log.push_back("bucket dropped");
    bucketItem.returnHome();
  }
  void BucketHome() { bucketItem.arm(); }
  void BucketLiftOff() {
    // Canvas y grows downwards, so smaller is higher: from its home at 500 the bucket must rise
    // more than 220. At exactly 280 it is still held.
    if (bucket.y() >= 280) return;
    visit.offFrame(&Pond::BucketLiftOff);
    bucketItem.letGo();
    log.push_back("lifted");
  }
};

struct DragItems : ::testing::Test {
  test::StoryWorld w;
  // Declared after the world so that it is destroyed first, since it holds references into the
  // world's game and stage.
  std::unique_ptr<Pond> pond;
  void SetUp() override {
    w.toMainMenu();
    DisplayObject& page = w.rt.stage().setScreen(std::make_unique<DisplayObject>("Pond"));
    pond = std::make_unique<Pond>(w.game, page);
  }
};

TEST_F(DragItems, ADropHitsOnlyArtOfTheTargetItselfInTheOrderGiven) {
  struct Case {
    const char* name;
    Point at;
    const char* result;
  };
  // The lily is a sibling of the water and the reed a child of it. Both points lie within the
  // water's rectangle, yet neither counts as the water.
  const Case cases[] = {
      {"on the water", {400, 550}, "Water"},
      {"on the lily pad above the water", {650, 450}, "miss"},
      {"on the reed inside the water", {340, 440}, "miss"},
      {"off every drawing", {1100, 100}, "miss"},
  };
  for (const Case& c : cases) {
    pond->log.clear();
    pond->penny.setPosition({100, 600});
    // A hit leaves the penny unarmed, so each case puts it back and arms it by hand.
    pond->pennyItem.arm();
    w.h.drag("Penny", c.at, 0.2);
    w.h.frame();
    ASSERT_FALSE(pond->log.empty()) << c.name;
    EXPECT_EQ(pond->log.front(), c.result) << c.name;
    // Longer than the 0.5 return, so a miss has come home before the next case moves the penny.
    w.h.wait(0.6);
  }
}

TEST_F(DragItems, ACentreLockedItemJumpsUnderTheFingerAndRisesAboveTheArt) {
  w.h.press({105, 605});
  w.h.frame();
  w.h.move({400, 300});
  w.h.frame();
  // The press was 5 off the penny's corner in both directions; that offset is dropped, and the
  // origin lands exactly on the finger.
  EXPECT_EQ(pond->penny.x(), 400);
  EXPECT_EQ(pond->penny.y(), 300);
  EXPECT_EQ(pond->penny.index(), static_cast<int>(pond->page.childCount()) - 1);
}

TEST_F(DragItems, AMissReturnsHomeAndOnlyThenTakesPressesAgain) {
  w.h.drag("Penny", {1100, 100}, 0.2);
  w.h.frame();
  EXPECT_EQ(w.count("CoinDrop"), 1);
  w.h.wait(0.2);
  w.h.press(pond->penny.localToCanvas({20, 20}));  // while it returns: ignored
  w.h.frame();
  w.h.release({0, 0});
  w.h.wait(0.5);
  EXPECT_EQ(pond->penny.x(), 100);
  // A press accepted during the return would have led to a second drop and a further entry.
  EXPECT_EQ(pond->log, (std::vector<std::string>{"miss", "home"}));
  w.h.drag("Penny", {400, 550}, 0.2);
  w.h.frame();
  EXPECT_EQ(pond->log.back(), "Water");
}

TEST_F(DragItems, ALiftOffEndsTheDragWithTheFingerStillDownAndTheReleaseDoesNothing) {
  w.h.hold("Bucket", {700, 100}, 0.5);  // an offset drag, held to its vertical line
  EXPECT_EQ(pond->bucket.x(), 900);
  EXPECT_EQ(pond->log, std::vector<std::string>{"lifted"});
  const double y = pond->bucket.y();
  w.h.move({700, 50});
  w.h.frame();
  EXPECT_EQ(pond->bucket.y(), y);  // no longer follows the finger
  w.h.release({700, 50});
  w.h.frame();
  EXPECT_EQ(pond->log, std::vector<std::string>{"lifted"});
}

TEST_F(DragItems, AShortLiftIsReleasedAndFallsBackOnlyAlongItsOwnCoordinate) {
  w.h.drag("Bucket", {700, 450}, 0.3);  // the finger goes left and a little up
  w.h.frame();
  // The finger stops at 450 and the bucket is 100 high, so its top cannot have risen above 350,
  // well short of the lift-off line at 280.
  EXPECT_EQ(pond->log, std::vector<std::string>{"bucket dropped"});
  w.h.wait(0.6);
  EXPECT_EQ(pond->bucket.x(), 900);
  EXPECT_EQ(pond->bucket.y(), 500);
}

}  // namespace
}  // namespace md
