#include "assets/screen_table.h"

#include "board/board_screen.h"
#include "menus/intro_screen.h"
#include "menus/main_menu.h"
#include "pages/page100.h"
#include "pages/page5.h"
#include "pages/page6.h"
#include "pages/page7.h"
#include "pages/page700.h"

namespace md {
namespace {

template <class S>
ScreenRouter::Factory make() {
  return [](Game& game, DisplayObject& root) -> std::unique_ptr<Screen> {
    return std::make_unique<S>(game, root);
  };
}

}  // namespace

std::vector<ScreenRouter::Binding> screenTable() {
  return {
      {"Intro", "Intro.json", make<IntroScreen>()},
      {"Between", "Between.json", make<BetweenScreen>()},
      {"Exit", "Exit.json", make<ExitScreen>()},
      {"MainMenu", "MainMenu.json", make<MainMenu>()},
      {"Page1", "Page1.json", make<BoardScreen>()},
      {"Page5", "Page5.json", make<Page5>(), Arrows::Both},
      {"Page6", "Page6.json", make<Page6>(), Arrows::Both},
      {"Page7", "Page7.json", make<Page7>(), Arrows::Both},
      {"Page100", "Page100.json", make<Page100>(), Arrows::Both},
      {"Page700", "Page700.json", make<Page700>(), Arrows::Both},
  };
}

}  // namespace md
