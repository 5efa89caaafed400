/*
 * Ties each screen label to its scene file and to a factory that builds its class. screenTable()
 * lists the rows and make<S>() supplies the factory in each, so callers work with the Screen base
 * and need no header of a single screen. Nothing is built here: a screen comes into being when its
 * factory is called with the game and a root object. A new screen needs its include and a row in
 * the table.
 */
#include "assets/screen_table.h"

#include "board/board_screen.h"
#include "menus/find_place.h"
#include "menus/intro_screen.h"
#include "menus/main_menu.h"
#include "menus/present_page.h"
#include "menus/start_over.h"
#include "menus/wardrobe.h"
#include "pages/page100.h"
#include "pages/page1000.h"
#include "pages/page1100.h"
#include "pages/page1200.h"
#include "pages/page1400.h"
#include "pages/page1600.h"
#include "pages/page1700.h"
#include "pages/page1800.h"
#include "pages/page1900.h"
#include "pages/page2000.h"
#include "pages/page2100.h"
#include "pages/page2200.h"
#include "pages/page2300.h"
#include "pages/page2400.h"
#include "pages/page2600.h"
#include "pages/page2800.h"
#include "pages/page3000.h"
#include "pages/page3100.h"
#include "pages/page3200.h"
#include "pages/page400.h"
#include "pages/page5.h"
#include "pages/page500.h"
#include "pages/page6.h"
#include "pages/page7.h"
#include "pages/page700.h"
#include "pages/page800.h"

namespace md {
namespace {

// S must derive from Screen and have a constructor taking (Game&, DisplayObject&); a class lacking
// either does not compile.
template <class S>
ScreenRouter::Factory make() {
  // The declared return type hands the unique_ptr<S> over as a unique_ptr<Screen>, which the
  // caller owns. The lambda captures nothing, so a kept factory can be called again and gives a
  // new screen each time.
  return [](Game& game, DisplayObject& root) -> std::unique_ptr<Screen> {
    return std::make_unique<S>(game, root);
  };
}

}  // namespace

std::vector<ScreenRouter::Binding> screenTable() {
  // In every row the file is the label plus .json. Rows without a fourth value leave the arrows to
  // Binding's default. The rows with Arrows::Both are exactly the pages in narratedPageCodes(), so
  // keep the two lists in step when adding one.
  return {
      {"Intro", "Intro.json", make<IntroScreen>()},
      {"Between", "Between.json", make<BetweenScreen>()},
      {"Exit", "Exit.json", make<ExitScreen>()},
      {"MainMenu", "MainMenu.json", make<MainMenu>()},
      {"Page1", "Page1.json", make<BoardScreen>()},
      {"Page2", "Page2.json", make<PresentPage>(), Arrows::Both},
      {"Page3", "Page3.json", make<Wardrobe>(), Arrows::Back},
      {"Page4", "Page4.json", make<StartOver>()},
      {"FindPlace", "FindPlace.json", make<FindPlace>()},
      {"Page5", "Page5.json", make<Page5>(), Arrows::Both},
      {"Page6", "Page6.json", make<Page6>(), Arrows::Both},
      {"Page7", "Page7.json", make<Page7>(), Arrows::Both},
      {"Page100", "Page100.json", make<Page100>(), Arrows::Both},
      {"Page400", "Page400.json", make<Page400>(), Arrows::Both},
      {"Page500", "Page500.json", make<Page500>(), Arrows::Both},
      {"Page700", "Page700.json", make<Page700>(), Arrows::Both},
      {"Page800", "Page800.json", make<Page800>(), Arrows::Both},
      {"Page1000", "Page1000.json", make<Page1000>(), Arrows::Both},
      {"Page1100", "Page1100.json", make<Page1100>(), Arrows::Both},
      {"Page1200", "Page1200.json", make<Page1200>(), Arrows::Both},
      {"Page1400", "Page1400.json", make<Page1400>(), Arrows::Both},
      {"Page1600", "Page1600.json", make<Page1600>(), Arrows::Both},
      {"Page1700", "Page1700.json", make<Page1700>(), Arrows::Both},
      {"Page1800", "Page1800.json", make<Page1800>(), Arrows::Both},
      {"Page1900", "Page1900.json", make<Page1900>(), Arrows::Both},
      {"Page2000", "Page2000.json", make<Page2000>(), Arrows::Both},
      {"Page2100", "Page2100.json", make<Page2100>(), Arrows::Both},
      {"Page2200", "Page2200.json", make<Page2200>(), Arrows::Both},
      {"Page2300", "Page2300.json", make<Page2300>(), Arrows::Both},
      {"Page2400", "Page2400.json", make<Page2400>(), Arrows::Both},
      {"Page2600", "Page2600.json", make<Page2600>(), Arrows::Both},
      {"Page2800", "Page2800.json", make<Page2800>(), Arrows::Both},
      {"Page3000", "Page3000.json", make<Page3000>(), Arrows::Both},
      {"Page3100", "Page3100.json", make<Page3100>(), Arrows::Both},
      {"Page3200", "Page3200.json", make<Page3200>(), Arrows::Both},
  };
}

}  // namespace md
