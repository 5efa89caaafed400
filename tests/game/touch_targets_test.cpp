#include <gtest/gtest.h>

#include "story_world.h"

namespace md {
namespace {

// Everything a child presses on the wardrobe, the start-over and present pages and the closing
// pages is big enough for a small finger, and is where a press lands on its own art.
TEST(TouchTargets, AreAtLeastEightyUnitsAcrossAndTakeTheirPresses) {
  const std::pair<const char*, std::vector<const char*>> screens[] = {
      {"Page3", {"Picker1", "Picker15", "Picker30", "ShirtHowTo", "PlayNarration"}},
      {"Page4", {"YES", "NO", "PlayNarration"}},
      {"Page2", {"Ribbon"}},
      {"Page400", {"ArmOut"}},
      {"Page500", {"Penny1", "Penny2"}},
      {"Page800", {"Trowel"}},
      {"Page1000", {"Giraffe", "MyMouse", "Rocket"}},
      {"Page1100", {"Lid1", "Lid2", "Cat"}},
      {"Page1200", {"PosterA", "NailA1", "NailA2", "NailA3", "NailA4"}},
      {"Page1400", {"Cloud1", "Cloud2", "Cloud3", "Cloud4", "Cloud5"}},
      {"Page1600", {"Spyglass"}},
      {"Page1700",
       {"Butterfly1", "Butterfly2", "Butterfly3", "Butterfly4", "Butterfly5", "Butterfly6"}},
      {"Page1800", {"Apple1", "Apple2", "Apple3"}},
      {"Page1900", {"Rock1", "Rock2", "Rock3"}},
      {"Page2000",
       {"Cattail1.PlayMe", "Cattail2.PlayMe", "Cattail3.PlayMe", "Cattail4.PlayMe",
        "Cattail5.PlayMe", "Cattail6.PlayMe", "Cattail7.PlayMe", "Cattail8.PlayMe"}},
      {"Page2100", {"Flashlight"}},
      {"Page2200", {"Spider1", "Spider2", "Spider3"}},
      {"Page2300", {"Thorns1", "Thorns2", "Thorns3", "Thorns4", "Thorns5"}},
      {"Page2400", {"Board1", "Board2"}},
      {"Page2600", {"UmbrellaDown"}},
      {"Page2800", {"Nut1", "Nut2", "Nut3"}},
      {"Page3000", {"MibbetButton"}},
      {"Page3100", {"Highlighter"}},
      {"Page3200", {"PullString1", "TheEnd"}},
  };
  test::StoryWorld w;
  w.toMainMenu();
  for (const auto& [screen, targets] : screens) {
    w.game.router().show(screen);
    w.h.frame();
    // The string hangs out of sight until its narration ends; look at it where it drops to.
    if (std::string(screen) == "Page3200") w.h.object("PullString1").setY(360);
    // The cat hides in its can until it has jumped out; look at it where it lands.
    if (std::string(screen) == "Page1100") w.h.object("Cat").setPosition({814, 525});
    // The spiders drop in from out of sight, their threads from behind the text card; look at
    // them where the lowest hangs, its thread showing beneath the card.
    if (std::string(screen) == "Page2200") {
      for (const char* s : {"Spider1", "Spider2", "Spider3"}) w.h.object(s).setY(30);
    }
    for (const char* path : targets) {
      const DisplayObject& target = w.h.object(path);
      const auto box = target.bounds();
      ASSERT_TRUE(box) << screen << " " << path;
      EXPECT_GE(std::min(box->width, box->height), 80) << screen << " " << path;
      // A press at its centre reaches it, not art stacked above it.
      const DisplayObject* hit = w.rt.stage().pressTargetAt(w.h.pointOn(path));
      bool reached = false;
      for (const DisplayObject* o = hit; o; o = o->parent()) reached |= o == &target;
      EXPECT_TRUE(reached) << screen << " " << path;
    }
  }
}

}  // namespace
}  // namespace md
