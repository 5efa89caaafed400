/*
 * Checks the scene tree, its coordinate transforms, its bounds and its hit tests on small trees
 * built by the tests themselves. Objects go in through add, which returns a reference to keep
 * using once the object has moved into the tree. The HitScene tests share a stage of overlapping
 * art and put related questions to a point: which art is drawn there, which object would take a
 * press, and whether a drop counts for a target. Between questions they change visibility, input
 * switches, transforms or parents, to show which answers depend on what.
 */
#include <gtest/gtest.h>

#include "platform/scene/stage.h"
#include "platform/scene/text_object.h"
#include "support.h"

namespace md {
namespace {

using test::add;
using test::box;

// The match in the upper subtree lies one level deeper than the one in the lower subtree, so a
// search going level by level would return the wrong object here.
TEST(SceneTree, FindsDepthFirstTopmostFirst) {
  DisplayObject root("root");
  auto& lower = add(root, std::make_unique<DisplayObject>("lower"));
  add(lower, box("Eyes"));
  auto& upper = add(root, std::make_unique<DisplayObject>("upper"));
  auto& inner = add(upper, std::make_unique<DisplayObject>("inner"));
  auto& eyes = add(inner, box("Eyes"));
  EXPECT_EQ(root.find("Eyes"), &eyes);  // the upper subtree is searched first
  EXPECT_EQ(root.find("nothing"), nullptr);
  EXPECT_TRUE(upper.contains(eyes));
  EXPECT_FALSE(lower.contains(eyes));
}

TEST(SceneTree, Restacks) {
  struct Case {
    const char* name;
    void (*act)(DisplayObject& b);
    const char* order;
  };
  // The start is "abcd", bottom first. The target index counts places after the object has been
  // taken out: for index 2, removing b leaves "acd", and inserting at 2 gives "acbd". An index
  // past the end is clamped to the top.
  const Case cases[] = {
      {"to top", [](DisplayObject& b) { b.toTop(); }, "acdb"},
      {"to index 0", [](DisplayObject& b) { b.toIndex(0); }, "bacd"},
      {"to index 2", [](DisplayObject& b) { b.toIndex(2); }, "acbd"},
      {"past the end", [](DisplayObject& b) { b.toIndex(99); }, "acdb"},
  };
  for (const Case& c : cases) {
    DisplayObject root("root");
    for (const char* n : {"a", "b", "c", "d"}) add(root, box(n));
    c.act(*root.find("b"));
    std::string order;
    for (size_t i = 0; i < root.childCount(); ++i) order += root.childAt(i).name();
    EXPECT_EQ(order, c.order) << c.name;
    EXPECT_EQ(root.find("b")->index(), static_cast<int>(std::string(c.order).find('b'))) << c.name;
  }
}

TEST(SceneCoordinates, NestedTransformsRoundTrip) {
  DisplayObject root("root");
  auto& outer = add(root, std::make_unique<DisplayObject>("outer"), 100, 50);
  outer.setRotation(90);
  outer.setScale(2);
  auto& inner = add(outer, box("inner"), 10, 0);
  inner.setScaleX(-1);
  // (5, 0) in inner: mirrored to (-5, 0), moved to (5, 0) in outer, scaled to (10, 0),
  // turned 90 degrees clockwise to (0, 10), moved to (100, 60).
  const Point p = inner.localToCanvas({5, 0});
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 60, 1e-9);
  const Point back = inner.canvasToLocal(p);
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(SceneBounds, CoverShownArtOfTheSubtreeInCanvasUnits) {
  Stage stage;
  auto& group = add(stage.screenLayer(), std::make_unique<DisplayObject>("group"), 100, 100);
  add(group, box("a", 50, 20), 0, 0);
  auto& b = add(group, box("b", 10, 10), 200, 300);
  auto& hidden = add(group, box("hidden", 10, 10), 900, 900);
  hidden.setVisible(false);
  // The group's origin adds to its children's: b starts at (300, 400) and ends at (310, 410),
  // which sets the far corner. The hidden box would push it to (1010, 1010) if it counted.
  auto bounds = group.bounds();
  ASSERT_TRUE(bounds);
  EXPECT_NEAR(bounds->x, 100, 0.5);
  EXPECT_NEAR(bounds->y, 100, 0.5);
  EXPECT_NEAR(bounds->right(), 310, 0.5);
  EXPECT_NEAR(bounds->bottom(), 410, 0.5);

  b.setRotation(45);  // a turned box's bounds are the box around its corners
  auto turned = b.bounds();
  ASSERT_TRUE(turned);
  EXPECT_NEAR(turned->width, 10 * std::sqrt(2.0), 0.8);
  EXPECT_TRUE(group.bounds()->overlaps(*b.bounds()));
  // With no art there is no rectangle at all, rather than one of zero size, so callers must test
  // the result before using it.
  EXPECT_FALSE(DisplayObject("empty").bounds());
}

TEST(SceneBounds, OverlapCountsASharedEdge) {
  const Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.overlaps({10, 0, 5, 5}));
  EXPECT_TRUE(a.overlaps({5, 5, 1, 1}));
  EXPECT_FALSE(a.overlaps({10.5, 0, 5, 5}));
  EXPECT_FALSE(a.overlaps({0, -6, 5, 5}));
}

// Two overlapping boxes on a background; the top box has a hole (its drawing is a ring).
struct HitScene : ::testing::Test {
  Stage stage;
  // The stage's tree owns these clips; the pointers are set in SetUp and stay good while the clips
  // remain in the tree.
  Clip* background;
  Clip* lower;
  Clip* ring;
  void SetUp() override {
    auto& screen = stage.screenLayer();
    // Adding order is stacking order, bottom first. In canvas units the lower box covers 100..300
    // both ways and the ring 150..350, with its hole at 200..300.
    background = &add(screen, box("background", 1152, 768));
    lower = &add(screen, box("lower", 200, 200), 100, 100);
    auto r = std::make_unique<Clip>("ring");
    // Under the even-odd rule a point inside both outlines is left unfilled, which makes the inner
    // square a transparent hole.
    r->addFrame(Drawing::fromSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 200'>"
        "<path fill-rule='evenodd' d='M0 0H200V200H0Z M50 50V150H150V50Z' fill='#36c'/></svg>",
        "ring"));
    ring = &add(screen, std::move(r), 150, 150);
  }
};

TEST_F(HitScene, ArtUnderPointReadsTheDrawingsAlpha) {
  struct Case {
    Point p;
    const char* expected;
  };
  const Case cases[] = {
      {{160, 160}, "ring"},        // the ring's solid edge
      {{250, 250}, "lower"},       // the ring's hole shows the box beneath
      {{120, 120}, "lower"},       // only the lower box
      {{500, 500}, "background"},  //
      {{1200, 10}, nullptr},       // off the canvas
  };
  for (const Case& c : cases) {
    DisplayObject* hit = stage.artUnderPoint(c.p);
    EXPECT_EQ(hit ? hit->name() : "none", c.expected ? c.expected : "none")
        << c.p.x << "," << c.p.y;
  }
}

TEST_F(HitScene, ExcludingAnObjectSkipsItsSubtree) {
  EXPECT_EQ(stage.artUnderPoint({160, 160}, ring), lower);
  // Excluding the layer takes its three boxes out with it, so even the background is not found.
  EXPECT_EQ(stage.artUnderPoint({160, 160}, &stage.screenLayer()), nullptr);
}

// An object's own alpha does not enter the hit test, unlike the transparency within its drawing.
// Something faded out completely still takes presses until it is hidden.
TEST_F(HitScene, AlphaZeroStillCountsHiddenDoesNot) {
  ring->setAlpha(0);
  EXPECT_EQ(stage.artUnderPoint({160, 160}), ring);
  EXPECT_EQ(stage.pressTargetAt({160, 160}), ring);
  ring->setVisible(false);
  EXPECT_EQ(stage.artUnderPoint({160, 160}), lower);
}

TEST_F(HitScene, InputSwitchedOffLetsPressesThrough) {
  ring->setInputEnabled(false);
  EXPECT_EQ(stage.pressTargetAt({160, 160}), lower);
  EXPECT_EQ(stage.artUnderPoint({160, 160}), ring);  // still seen by drop tests

  ring->setInputEnabled(true);
  // The ring's own input is on again by now, so the null below can come only from the layer's
  // switch over its children.
  stage.screenLayer().setChildrenInputEnabled(false);
  EXPECT_EQ(stage.pressTargetAt({160, 160}), nullptr);
}

TEST_F(HitScene, ParentInputOffAloneKeepsChildrenPressable) {
  auto& group = add(stage.screenLayer(), box("group", 1152, 768));
  auto& child = add(group, box("child", 50, 50), 600, 600);
  // The group lies on top and covers the canvas. Its own switch lets presses at (10, 10) fall
  // through to the background, while its child keeps taking them until the children's switch goes
  // off too.
  group.setInputEnabled(false);
  EXPECT_EQ(stage.pressTargetAt({610, 610}), &child);
  EXPECT_EQ(stage.pressTargetAt({10, 10}), background);
  group.setChildrenInputEnabled(false);
  EXPECT_EQ(stage.pressTargetAt({610, 610}), background);
}

TEST_F(HitScene, TransformedArtIsHitWhereItIsDrawn) {
  ring->setScaleX(-1);  // now spans x 0..150 from its origin at 150, leftwards
  EXPECT_EQ(stage.artUnderPoint({140, 160}), ring);
  // Unmirrored, the ring's solid top band would cover this point; mirrored about x 150, it leaves
  // the point to the lower box.
  EXPECT_EQ(stage.artUnderPoint({250, 160}), lower);
  ring->setScaleX(1);
  ring->setRotation(90);  // spans x -50..150 now
  // A quarter turn about (150, 150) takes ring point (x, y) to (150 - y, 150 + x), so (60, 160) is
  // (10, 90) in the ring, on its solid left band.
  EXPECT_EQ(stage.artUnderPoint({60, 160}), ring);
}

TEST_F(HitScene, MovingBeneathTheScreenKeepsItsPlaceOnTheCanvas) {
  auto& group = add(stage.screenLayer(), std::make_unique<DisplayObject>("group"), 700, 500);
  group.setRotation(30);
  group.setScale(2);
  auto& text = add(group, std::make_unique<TextObject>("Text1"), 10, 20);
  // A point away from the text's origin is compared, so that losing the group's rotation or scale
  // in the move would show as well as a wrong position.
  const Point before = text.localToCanvas({5, 5});
  stage.moveBeneathScreen(text);
  EXPECT_EQ(text.parent(), &stage.screenLayer());
  EXPECT_EQ(text.index(), 0);
  const Point after = text.localToCanvas({5, 5});
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);
  EXPECT_EQ(stage.pressTargetAt(after), background);  // beneath all art now
}

TEST_F(HitScene, MaskObjectsAreNotArt) {
  lower->setMask(ring);
  EXPECT_TRUE(ring->isMask());
  EXPECT_EQ(stage.artUnderPoint({160, 160}), lower);
  EXPECT_EQ(stage.screenLayer().bounds()->width, 1152);
}

TEST_F(HitScene, DropsHitOnlyArtThatBelongsDirectlyToTheTarget) {
  auto& penny = add(stage.screenLayer(), box("penny", 40, 40), 110, 110);
  auto& target = *lower;
  add(target, box("reed", 20, 20), 40, 40);  // a child of the target, at 140..160
  struct Case {
    const char* name;
    Point p;
    bool hits;
  };
  // The penny covers the first two points and must be left out of the search, as the dragged
  // object lies under the pointer itself. What is found next has to be the target, not its child.
  const Case cases[] = {
      {"on the target, under the dragged penny", {120, 120}, true},
      {"on the target's own child", {145, 145}, false},
      {"under other art lying above the target", {160, 160}, false},  // the ring
      {"off every drawing", {1200, 900}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(stage.dropHits(c.p, penny, target), c.hits) << c.name;
}

TEST(TextArt, TheWholeBoxCounts) {
  Stage stage;
  auto t = std::make_unique<TextObject>("Text1");
  t->setBox(300, 80);
  auto& text = add(stage.screenLayer(), std::move(t), 100, 100);
  // No text is set, yet the press lands: the box spans 100..400 by 100..180, and this point is
  // just inside its far corner.
  EXPECT_EQ(stage.pressTargetAt({399, 179}), &text);
  EXPECT_EQ(stage.pressTargetAt({401, 150}), nullptr);
}

}  // namespace
}  // namespace md
