// The web program: the game in a browser page, on its canvas, with the browser's touch, mouse,
// sound and storage.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/errors.h"
#include "platform/harness/harness.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_page.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"

namespace {

constexpr int kFinger = 0;  // the primary pointer; the page passes on no other
constexpr double kFrameMs = 1000.0 / md::Runtime::kFramesPerSecond;
constexpr int kMostFramesAtOnce = 4;  // after a stall, catch up a little, not all at once

// Everything the page's calls reach, made once the page's data is loaded.
struct WebGame {
  md::WebStore store{md::ProgressStore::kName, md::ProgressStore::salvage};
  md::GameAssets assets;
  md::WebAudio audio{assets.sounds};
  md::Runtime rt{audio};
  md::Game game{rt, store, assets.scenes};
  md::Harness harness{rt, store, game};
  md::WebRenderer renderer;
  bool begun = false;  // the clock runs from the first touch that lets the page sound
  double owed = 0;     // milliseconds of frames due
  double last = 0;
  bool firstPicture = false;
  // The screens likely next, for the canvas's size then, and how many have their art asked for.
  std::vector<std::string> ahead;
  int aheadWidth = 0, aheadHeight = 0;
  size_t aheadAsked = 0;
  // For the benchmark: the main thread's time in each tick, and the pictures drawn.
  struct Stats {
    long ticks = 0, pictures = 0, partPictures = 0;
    double tickMs = 0, pictureMs = 0, longestPictureMs = 0;
  } stats;
};

std::unique_ptr<WebGame> web;

bool drawIfChanged(WebGame& g) {
  // Nothing moved: the canvas keeps the last picture. A new one waits for its art.
  if (!g.renderer.newPicture(g.rt.stage())) return false;
  const double start = emscripten_get_now();
  g.renderer.drawFrame();
  const double ms = emscripten_get_now() - start;
  ++g.stats.pictures;
  const md::PixelRect part = g.renderer.paintedPart();
  if (part.width < md::web::canvasWidth() || part.height < md::web::canvasHeight()) {
    ++g.stats.partPictures;
  }
  g.stats.pictureMs += ms;
  g.stats.longestPictureMs = std::max(g.stats.longestPictureMs, ms);
  if (!g.firstPicture) {
    g.firstPicture = true;
    md::web::firstPicture();
  }
  return true;
}

// In a frame with time to spare, the art of one more of the screens likely next is asked to be
// made ready, so that a switch to one of them paints at once (a tablet's browser takes far
// longer to draw a screen's art than a frame).
void lookAhead(WebGame& g) {
  if (!g.firstPicture) return;
  auto ahead = g.game.screensAhead();
  const int width = md::web::canvasWidth(), height = md::web::canvasHeight();
  if (ahead != g.ahead || width != g.aheadWidth || height != g.aheadHeight) {
    g.ahead = std::move(ahead);
    g.aheadWidth = width;
    g.aheadHeight = height;
    g.aheadAsked = 0;
    g.renderer.forgetAhead();
    // The arrows every page shares, hidden on the screen shown perhaps, first.
    g.renderer.prepareAhead(g.rt.stage().controlsLayer(), true);
    return;
  }
  if (g.aheadAsked >= g.ahead.size()) return;
  if (const auto drawing = g.game.router().drawingOf(g.ahead[g.aheadAsked++])) {
    g.renderer.prepareAhead(*drawing);
  }
}

void tick() {
  WebGame& g = *web;
  const double now = emscripten_get_now();
  if (g.begun) {
    g.owed += now - g.last;
    int ran = 0;
    while (g.owed >= kFrameMs * 0.5 && ran < kMostFramesAtOnce) {
      g.rt.frame();
      g.owed -= kFrameMs;
      ++ran;
    }
    g.owed = std::clamp(g.owed, -kFrameMs, kFrameMs);
  }
  g.last = now;
  drawIfChanged(g);
  if (emscripten_get_now() - now < kFrameMs / 4) lookAhead(g);
  ++g.stats.ticks;
  g.stats.tickMs += emscripten_get_now() - now;
}

}  // namespace

extern "C" {

// The page's touch: 0 down, 1 move, 2 up, at a canvas point.
EMSCRIPTEN_KEEPALIVE void md_touch(int kind, double x, double y) {
  if (!web || !web->begun) return;
  auto& in = web->rt.input();
  const md::Point p{x, y};
  if (kind == 0) in.touchDown(kFinger, p);
  if (kind == 1) in.touchMove(kFinger, p);
  if (kind == 2) in.touchUp(kFinger, p);
}

// The page shown (1) or hidden (0): another app, the tablet locked, another tab.
EMSCRIPTEN_KEEPALIVE void md_lifecycle(int shown) {
  if (!web || !web->begun) return;
  if (shown) {
    web->rt.activate();
    web->last = emscripten_get_now();
    web->owed = 0;
  } else {
    // No frame comes while the page is hidden: the game hears of it now.
    web->rt.deactivate();
    web->rt.frame();
  }
}

// The first touch has let the page sound: the game's clock starts.
EMSCRIPTEN_KEEPALIVE void md_begin() {
  if (!web || web->begun) return;
  web->begun = true;
  web->last = emscripten_get_now();
  web->owed = kFrameMs;  // the first picture after it follows a first frame
}

// One query of the simulator's protocol on the running game, answered with the line it prints.
EMSCRIPTEN_KEEPALIVE const char* md_query(const char* line) {
  static std::string answer;
  std::istringstream words(line);
  std::string command;
  words >> command;
  static const char* const kQueries[] = {"screen", "get", "store", "var", "bounds", "playing"};
  if (!web) {
    answer = "error: the game has not started";
  } else if (std::find(std::begin(kQueries), std::end(kQueries), command) == std::end(kQueries)) {
    answer = "error: not a query: " + command;
  } else {
    std::ostringstream out;
    web->harness.execute(line, out);
    answer = out.str();
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  }
  return answer.c_str();
}

// The main thread's work so far, for the benchmark: ticks, pictures drawn, milliseconds.
EMSCRIPTEN_KEEPALIVE const char* md_stats() {
  static std::string answer;
  if (!web) return "{}";
  const auto& s = web->stats;
  answer = "{\"ticks\":" + std::to_string(s.ticks) + ",\"pictures\":" + std::to_string(s.pictures) +
           ",\"partPictures\":" + std::to_string(s.partPictures) +
           ",\"screensAheadLeft\":" + std::to_string(web->ahead.size() - web->aheadAsked) +
           ",\"tickMs\":" + std::to_string(s.tickMs) +
           ",\"pictureMs\":" + std::to_string(s.pictureMs) +
           ",\"longestPictureMs\":" + std::to_string(s.longestPictureMs) + "}";
  return answer.c_str();
}

}  // extern "C"

int main() {
  try {
    web = std::make_unique<WebGame>();
    if (!web->assets.soundsMissing.empty()) md::web::log(web->assets.soundsMissing);
    web->game.start(md::Game::ScreenCheck::DuringIntro);
  } catch (const std::exception& e) {
    md::web::log(e.what());
    md::web::failed(e.what());
    return 1;
  }
  emscripten_set_main_loop(tick, 0, false);
  return 0;
}
