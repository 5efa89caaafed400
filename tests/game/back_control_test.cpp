#include <gtest/gtest.h>

#include "platform/scene/drawing.h"
#include "story_world.h"

namespace md {
namespace {

// The back control looks the same and sits in the same place wherever a child meets it: the
// board's own button, the wardrobe's and the pages' shared arrow all show the kit's back arrow,
// big enough for a small finger and reached by a press on it.
TEST(BackControl, IsTheKitsArrowInTheSamePlaceOnEveryScreen) {
  const std::pair<const char*, const char*> screens[] = {
      {"Page1", "BackButton"},   {"Page3", "BackArrow"},    {"Page5", "BackArrow"},
      {"Page7", "BackArrow"},    {"Page100", "BackArrow"},  {"Page2000", "BackArrow"},
      {"Page3000", "BackArrow"}, {"Page3200", "BackArrow"},
  };
  test::StoryWorld w;
  w.toMainMenu();
  std::optional<Rect> first;
  for (const auto& [screen, path] : screens) {
    w.game.router().show(screen);
    w.h.wait(1.5);
    const DisplayObject& back = w.h.object(path);
    ASSERT_TRUE(back.visible()) << screen;
    ASSERT_NE(back.art(), nullptr) << screen;
    EXPECT_NE(back.art()->name().find("kit/arrows/back_"), std::string::npos)
        << screen << " shows " << back.art()->name();
    const auto box = back.bounds();
    ASSERT_TRUE(box) << screen;
    EXPECT_GE(std::min(box->width, box->height), 80) << screen;
    if (!first) first = box;
    // Centred on the same spot; a wiggle or a pulse may turn or grow it a little.
    EXPECT_NEAR(box->x + box->width / 2, first->x + first->width / 2, 3) << screen;
    EXPECT_NEAR(box->y + box->height / 2, first->y + first->height / 2, 3) << screen;
    const DisplayObject* hit = w.rt.stage().pressTargetAt(w.h.pointOn(path));
    bool reached = false;
    for (const DisplayObject* o = hit; o; o = o->parent()) reached |= o == &back;
    EXPECT_TRUE(reached) << screen;
  }
}

}  // namespace
}  // namespace md
