#include "shell/game.h"

#include <algorithm>

#include "assets/screen_table.h"
#include "pages/page_table.h"

namespace md {

std::string pageLabel(std::int64_t code) {
  switch (code) {
    case 0:
    case 5:
      return "Page5";
    case 1:
      return "Page1";
    case 2:
      return "Page2";
    case 6:
      return "Page6";
    case 7:
      return "Page7";
    case 100:
    case 400:
    case 500:
    case 700:
    case 800:
    case 1000:
    case 1100:
    case 1200:
    case 1400:
    case 1600:
    case 1700:
    case 1800:
    case 1900:
    case 2000:
    case 2100:
    case 2200:
    case 2300:
    case 2400:
    case 2600:
    case 2800:
    case 2900:
    case 3000:
    case 3100:
    case 3200:
      return "Page" + std::to_string(code);
    default:
      return "";
  }
}

Game::Game(Runtime& rt, KeyValueStore& store, const SceneLoader& scenes, std::ostream& trace)
    : rt_(rt), scenes_(scenes), store_(store, trace) {
  controls_ = std::make_unique<SharedControls>(rt_, scenes_);
  router_ = std::make_unique<ScreenRouter>(rt_, scenes_, *this, *controls_, screenTable());
}

Game::~Game() = default;

void Game::start(ScreenCheck check) {
  const auto key = [this](Event e, void (Game::*fn)()) {
    return HandlerKey::of(nullptr, e, kApplicationOwner, this, fn);
  };
  if (check == ScreenCheck::AtStart) {
    router_->checkAll();
  } else {
    router_->checkLater();
    rt_.onFrame(key(Event::Frame, &Game::CheckNextScreen), [this] { CheckNextScreen(); });
  }
  rt_.onActivate(key(Event::Activate, &Game::handleActivate), [this] { handleActivate(); });
  rt_.onDeactivate(key(Event::Deactivate, &Game::handleDeactivate), [this] { handleDeactivate(); });
  captions_ = std::make_unique<Captions>(rt_);
  sounds_ = std::make_unique<Sounds>(rt_, state_);
  readAlong_ = std::make_unique<ReadAlong>(rt_, *sounds_);
  sounds_->onForeground(
      [this](const std::string& asset, PlayId play) { captions_->started(asset, play); });
  state_ = RunState{};
  sounds_->prime();
  sounds_->CheckIntroMusic();
  router_->show("Intro");
}

void Game::CheckNextScreen() {
  if (!router_->checkNext()) {
    rt_.remove(
        HandlerKey::of(nullptr, Event::Frame, kApplicationOwner, this, &Game::CheckNextScreen));
  }
}

void Game::showOrMainMenu(const std::string& label) {
  router_->show(router_->has(label) ? label : "MainMenu");
}

void Game::JumpToPage() {
  showOrMainMenu(pageLabel(store_.getValFN(ProgressStore::kPage).value_or(-1)));
}

std::vector<std::string> Game::screensAhead() const {
  std::vector<std::string> ahead;
  const std::string& shown = router_->label();
  auto add = [&](const std::string& label) {
    if (label != shown && router_->has(label) &&
        std::find(ahead.begin(), ahead.end(), label) == ahead.end()) {
      ahead.push_back(label);
    }
  };
  for (const auto& label : router_->leadsTo()) add(label);
  for (const PageInfo& page : pageTable()) {
    if (page.label == shown) add(std::string(page.next));
  }
  add(pageLabel(store_.getValFN(ProgressStore::kPage).value_or(-1)));
  for (const char* label : {"FindPlace", "Page1", "MainMenu"}) add(label);
  return ahead;
}

int Game::selectedShirt() const {
  // A value outside the shirts shows the first frame, as a clip does for any frame out of range.
  return static_cast<int>(store_.getValFN(ProgressStore::kShirtSelection).value_or(1));
}

void Game::WePresent() { router_->show("Between"); }

void Game::handleDeactivate() {
  state_.My_ComeBack = 1;
  state_.My_MusicPlaying = 0;
  state_.My_MapMusicPlaying = 0;
  sounds_->silenceAll();
  if (DisplayObject* board = rt_.stage().screenLayer().find("GameBoard")) {
    rt_.cancelTweensUnder(*board);
  }
  router_->show("Exit");
}

void Game::handleActivate() {
  if (state_.My_ComeBack == 1) {
    switch (state_.My_ComeBackMenu) {
      case 1:
        showOrMainMenu("MainMenu");
        break;
      case 2:
        showOrMainMenu("Page3");
        break;
      case 3:
        showOrMainMenu("Page4");
        break;
      case 4:
        showOrMainMenu("FindPlace");
        break;
      case 100:
        JumpToPage();
        break;
      default:
        break;
    }
  }
  state_.My_ComeBack = 0;
}

std::string Game::screenLabel() const { return router_->label(); }

std::optional<double> Game::value(std::string_view name) const {
  if (auto v = state_.byName(name)) return *v;
  return std::nullopt;
}

}  // namespace md
