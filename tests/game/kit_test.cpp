/*
 * Loads the shared figures and controls through the scene loader and checks that they hold the
 * named parts, frames and sizes that pages rely on. The fixture supplies a world and a loader by
 * prefab name; the tests then look parts up by dotted path. Exact frame counts are used where a
 * frame number selects a shirt or a face, lower bounds where more frames do no harm.
 */
#include <gtest/gtest.h>

#include "platform/scene/clip.h"
#include "story_world.h"

namespace md {
namespace {

// The figures and controls every screen builds on, as the screens will look for them.
struct Kit : ::testing::Test {
  test::StoryWorld w;
  // The caller owns the returned tree and must keep it while using references to its parts.
  std::unique_ptr<DisplayObject> load(const std::string& prefab) {
    return w.scenes.load("prefabs/" + prefab + ".json");
  }
  // Touching edges count as inside. Both rectangles must be given in the same coordinates.
  static bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
  }
};

TEST_F(Kit, DorranHasEveryPartThePagesMove) {
  auto d = load("dorran");
  EXPECT_EQ(requireClip(*d, "MyShirt", "dorran").totalFrames(), 30);
  EXPECT_EQ(requireClip(*d, "Face.Expression", "dorran").totalFrames(), 8);
  EXPECT_GE(requireClip(*d, "Head", "dorran").totalFrames(), 2);
  EXPECT_GE(requireClip(*d, "BackArm", "dorran").totalFrames(), 3);
  EXPECT_GE(requireClip(*d, "DorranMouth", "dorran").totalFrames(), 2);
  require(*d, "BackArm.ArmOut", "dorran");
  // A glance: the pupils stay within the whites for offsets the pages use.
  DisplayObject& pupils = require(*d, "DorranEyes.Pupils", "dorran");
  DisplayObject& whites = require(*d, "DorranEyes.EyeColor", "dorran");
  for (Point offset : {Point{10, 0}, Point{-10, 0}, Point{5, 4}, Point{-3, 6}}) {
    pupils.setPosition(offset);
    EXPECT_TRUE(inside(*pupils.bounds(), *whites.bounds())) << offset.x << "," << offset.y;
  }
}

TEST_F(Kit, MibbetSitsLandsAndLeapsWithHerGazeAndTail) {
  auto sitting = load("mibbet");
  // Stops the test before the cast below, which would be undefined on an object that is not a
  // Clip.
  ASSERT_EQ(sitting->kind(), Kind::Clip);
  EXPECT_EQ(static_cast<Clip&>(*sitting).totalFrames(), 2);
  for (const char* part : {"Head.Eyes.Pupils", "Head.Eyes.EyeColor", "Tail"}) {
    require(*sitting, part, "mibbet");
    // The temporary figure lives until the end of this statement, long enough for the lookup.
    require(*load("mibbet_leaping"), part, "mibbet_leaping");
  }
}

TEST_F(Kit, TheBoardTokenHasItsShirtsBothWaysItsHeadsAndItsArms) {
  auto boy = load("mapboy");
  // Thirty shirts, each drawn both ways: shirt 4 is on frame 4 and its mirrored form on 4 + 30 =
  // 34.
  EXPECT_EQ(requireClip(*boy, "MyShirt", "mapboy").totalFrames(), 60);
  Clip& head = requireClip(*boy, "MyHead", "mapboy");
  EXPECT_NE(head.frameOf("Happy"), 0);
  EXPECT_NE(head.frameOf("Scared"), 0);
  // Two labels on the same frame would pass the checks above, yet the token could not change its
  // look.
  EXPECT_NE(head.frameOf("Happy"), head.frameOf("Scared"));
  EXPECT_EQ(requireClip(*boy, "Arm", "mapboy").totalFrames(), 3);
}

TEST_F(Kit, TheArrowsAreLargeAndTheNextOneAnimatesByItself) {
  auto next = load("next_arrow");
  auto back = load("back_arrow");
  ASSERT_EQ(next->kind(), Kind::Clip);
  ASSERT_EQ(back->kind(), Kind::Clip);
  // Nothing has called play since loading, so the prefab itself must start the clip; a single
  // frame would show no movement.
  EXPECT_TRUE(static_cast<Clip&>(*next).playing());
  EXPECT_GT(static_cast<Clip&>(*next).totalFrames(), 1);
  EXPECT_GE(static_cast<Clip&>(*back).totalFrames(), 2);
  for (DisplayObject* arrow : {next.get(), back.get()}) {
    EXPECT_GE(arrow->bounds()->width, 80) << arrow->name();
    EXPECT_GE(arrow->bounds()->height, 80) << arrow->name();
  }
}

TEST_F(Kit, TheContactSheetLoadsWithEveryFigure) {
  auto sheet = w.scenes.load("KitSheet.json");
  // Each figure on the sheet is set to the face of its own number, so Face3 must show expression
  // 3.
  for (int face = 1; face <= 8; ++face) {
    const std::string path = "Face" + std::to_string(face) + ".Face.Expression";
    EXPECT_EQ(requireClip(*sheet, path, "KitSheet").currentFrame(), face);
  }
  EXPECT_EQ(requireClip(*sheet, "Token4.MyShirt", "KitSheet").currentFrame(),
            34);  // shirt 4, mirrored
}

}  // namespace
}  // namespace md
