// One fixed session of the device program in its real window, measured from the inside: the
// program is put together as its main() does, and a scripted child taps through the menu, the
// wardrobe, the board with a spin and a move, and several story pages; then the whole book, every
// page in the page table's order, each shown through the stored page as a return to the book
// shows it. Prints one line per figure, `name value`, for tools/bench-device to gather. It
// measures; it never judges.
//
//   device_session EXEC_NS   (EXEC_NS: CLOCK_REALTIME in ns just before the program was started)
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pages/page_table.h"
#include "platform/audio/mixer_audio.h"
#include "platform/common/heap.h"
#include "platform/common/paths.h"
#include "platform/display/art_cache.h"
#include "platform/display/device_window.h"
#include "platform/display/renderer.h"
#include "platform/harness/harness.h"
#include "platform/store/sqlite_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"

namespace md {
namespace {

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double realtimeNs() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1e9 + static_cast<double>(t.tv_nsec);
}

// A figure of /proc/self/status in MB, such as VmRSS or VmHWM.
double statusMb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024;
  }
  return 0;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(std::min<double>(v.size() - 1, p * (v.size() - 1) + 0.5))];
}

std::filesystem::path storeFile() {
  char* base = SDL_GetPrefPath("", "MibbetDorran");
  std::filesystem::path dir = base ? base : ".";
  SDL_free(base);
  return dir / "MibbetDorranFile3.sqlite";
}

// One step of the child's script.
struct Step {
  enum Kind { Until, Wait, Tap, Swipe, Random, Page, Jump, Idle, Whole, Quit } kind;
  std::string arg;
  double value = 0;
};

// The session: the menu, the wardrobe and back, the board through find-place, a spin and a
// move onto the present page, then story pages resumed through find-place.
std::vector<Step> script() {
  std::vector<Step> s = {
      {Step::Until, "MainMenu", 10}, {Step::Wait, "", 1},
      {Step::Idle, "menu", 2},       {Step::Tap, "ShirtSelect", 0},
      {Step::Until, "Page3", 3},     {Step::Wait, "", 1.5},
      {Step::Tap, "BackArrow", 0},   {Step::Until, "MainMenu", 3},
      {Step::Wait, "", 1},           {Step::Tap, "Title.PlayButton", 0},
      {Step::Until, "Page1", 12},    {Step::Wait, "", 1},
      {Step::Idle, "board", 2},      {Step::Whole, "", 10},
      {Step::Tap, "Activate", 0},    {Step::Wait, "", 0.6},
      {Step::Random, "", 0.3},       {Step::Swipe, "SpinnerSwipe", 1},
      {Step::Until, "Page2", 25},    {Step::Wait, "", 3},
      {Step::Tap, "BackArrow", 0},   {Step::Until, "MainMenu", 3},
      {Step::Wait, "", 1},
  };
  for (int page : {100, 700, 1400, 2300}) {
    s.push_back({Step::Page, "", static_cast<double>(page)});
    s.push_back({Step::Tap, "Title.PlayButton", 0});
    s.push_back({Step::Until, "Page" + std::to_string(page), 12});
    s.push_back({Step::Wait, "", 3});
    s.push_back({Step::Tap, "BackArrow", 0});
    s.push_back({Step::Until, "MainMenu", 3});
    s.push_back({Step::Wait, "", 1});
  }
  for (const PageInfo& page : pageTable()) {
    s.push_back({Step::Jump, "", static_cast<double>(page.code)});
    s.push_back({Step::Until, std::string(page.label), 5});
    s.push_back({Step::Wait, "", 1.5});
  }
  s.push_back({Step::Quit, "", 0});
  return s;
}

class Session {
 public:
  Session(Runtime& rt, Game& game, KeyValueStore& store, DeviceWindow& window, double execNs)
      : rt_(rt),
        game_(game),
        store_(store),
        window_(window),
        harness_(rt, store, game),
        steps_(script()),
        execNs_(execNs) {
    rt_.onFrame(HandlerKey::of(nullptr, Event::Frame, kApplicationOwner, this, &Session::frame),
                [this] { frame(); });
    window_.setPresentListener([this] { presented(); });
  }

  // Whether the next picture is to be painted whole, for the figure of a whole picture's cost.
  bool paintWhole() const { return wholeLeft_ > 0; }

  void drew(double ms, std::size_t artBytes, std::size_t frameArtBytes, double paintedShare) {
    if (wholeLeft_ > 0) {
      --wholeLeft_;
      wholeMs_[label_].push_back(ms);
      return;
    }
    drawMs_[label_].push_back(ms);
    ++draws_;
    paintedPct_[label_].push_back(100 * paintedShare);
    double& mb = artByScreen_[label_];
    mb = std::max(mb, static_cast<double>(artBytes) / (1 << 20));
    double& own = ownArtByScreen_[label_];
    own = std::max(own, static_cast<double>(frameArtBytes) / (1 << 20));
  }

  void report() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window_.renderer(), &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_.renderer(), &w, &h);
    std::cout << "renderer " << (info.name ? info.name : "?") << " " << w << "x" << h << "\n";
    std::cout << "startup_ms " << startupMs_ << "\n";
    std::cout << "peak_rss_mb " << statusMb("VmHWM") << "\n";
    for (const auto& [name, v] : idle_) std::cout << "idle_" << name << " " << v << "\n";
    for (const auto& [name, ms] : gaps_) std::cout << "gap " << name << " " << ms << "\n";
    for (const auto& [label, v] : drawMs_) {
      std::cout << "draw_median " << label << " " << percentile(v, 0.5) << "\n";
      std::cout << "draw_p95 " << label << " " << percentile(v, 0.95) << "\n";
    }
    for (const auto& [label, v] : wholeMs_) {
      std::cout << "draw_whole_median " << label << " " << percentile(v, 0.5) << "\n";
    }
    for (const auto& [label, v] : paintedPct_) {
      std::cout << "painted_pct_median " << label << " " << percentile(v, 0.5) << "\n";
    }
    for (const auto& [label, mb] : rssByScreen_) std::cout << "rss " << label << " " << mb << "\n";
    for (const auto& [label, mb] : artByScreen_) {
      std::cout << "art_mb " << label << " " << mb << "\n";
    }
    for (const auto& [label, mb] : ownArtByScreen_) {
      std::cout << "art_picture_mb " << label << " " << mb << "\n";
    }
    if (!failed_.empty()) std::cout << "failed " << failed_ << "\n";
  }

 private:
  void presented() {
    if (startupMs_ == 0) startupMs_ = (realtimeNs() - execNs_) / 1e6;
  }

  void push(Uint32 type, Point canvas) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.window(), &w, &h);
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(canvas.x * w / Stage::kWidth);
    const int y = static_cast<int>(canvas.y * h / Stage::kHeight);
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
  }

  void watchSwitches(double t) {
    const std::string label = game_.screenLabel();
    if (label != label_ && lastFrame_ > 0) {
      if (openFrames_ == 0) {
        switchName_ = label_ + ">" + label;
      } else {
        switchName_ += ">" + label;
      }
      const bool cold = seen_.insert(label).second;
      switchName_ += cold ? "(cold)" : "(warm)";
      openFrames_ = 20;
      switchGap_ = 0;
      // From the frame the switch came in on: the loop may have slept before it, when nothing
      // moved. The screen is built within this frame, so the next gap holds it.
      lastFrame_ = t;
    }
    label_ = label;
    if (openFrames_ > 0) {
      switchGap_ = std::max(switchGap_, t - lastFrame_);
      if (--openFrames_ == 0) gaps_.emplace_back(switchName_, switchGap_);
    }
    lastFrame_ = t;
  }

  void frame() {
    const double t = nowMs();
    watchSwitches(t);
    if (t - lastRss_ >= kRssEveryMs) {
      lastRss_ = t;
      double& mb = rssByScreen_[label_];
      mb = std::max(mb, statusMb("VmRSS"));
    }
    if (pending_.size() > 0) {
      const auto [type, p] = pending_.front();
      pending_.erase(pending_.begin());
      push(type, p);
      return;
    }
    if (step_ >= steps_.size()) return;
    const Step& s = steps_[step_];
    if (stepStart_ < 0) stepStart_ = t;
    const double elapsed = (t - stepStart_) / 1e3;
    bool done = true;
    double restFor = 0;  // seconds in which the step has nothing to look at
    try {
      switch (s.kind) {
        case Step::Until:
          if (game_.screenLabel() != s.arg) {
            done = false;
            if (elapsed > s.value) fail("no screen " + s.arg);
            // A screen changes in a frame that runs for it.
            restFor = s.value - elapsed;
          }
          break;
        case Step::Wait:
          done = elapsed >= s.value;
          restFor = s.value - elapsed;
          break;
        case Step::Idle:
          if (idleStart_ < 0) {
            idleStart_ = t;
            idleMain_ = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            idleProcess_ = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            idleDraws_ = draws_;
          }
          done = elapsed >= s.value;
          restFor = s.value - elapsed;
          if (done) {
            const double span = t - idleStart_;
            idle_[s.arg + "_main_pct"] = 100 * (cpuMs(CLOCK_THREAD_CPUTIME_ID) - idleMain_) / span;
            idle_[s.arg + "_process_pct"] =
                100 * (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - idleProcess_) / span;
            idle_[s.arg + "_pictures_per_s"] = 1000 * (draws_ - idleDraws_) / span;
            idleStart_ = -1;
          }
          break;
        case Step::Tap: {
          const Point p = harness_.pointOn(s.arg);
          push(SDL_MOUSEBUTTONDOWN, p);
          pending_.push_back({SDL_MOUSEBUTTONUP, p});
          break;
        }
        case Step::Swipe: {
          const Point from = harness_.pointOn(s.arg);
          push(SDL_MOUSEBUTTONDOWN, from);
          constexpr int kFrames = 6;
          for (int i = 1; i <= kFrames; ++i) {
            pending_.push_back({SDL_MOUSEMOTION, {from.x + 200.0 * s.value * i / kFrames, from.y}});
          }
          pending_.push_back({SDL_MOUSEBUTTONUP, {from.x + 200.0 * s.value, from.y}});
          break;
        }
        case Step::Random:
          rt_.random().queue(s.value);
          break;
        case Step::Page:
          store_.set("My_CurrentPage", static_cast<std::int64_t>(s.value));
          break;
        case Step::Jump:
          store_.set("My_CurrentPage", static_cast<std::int64_t>(s.value));
          game_.JumpToPage();
          break;
        case Step::Whole:
          // Drawn while the screen waits: the board's spinner pulses, so pictures keep coming.
          if (!wholeAsked_) {
            wholeLeft_ = static_cast<int>(s.value);
            wholeAsked_ = true;
          }
          done = wholeLeft_ == 0 || elapsed > 5;
          if (done) wholeAsked_ = false;
          break;
        case Step::Quit: {
          SDL_Event e{};
          e.type = SDL_QUIT;
          SDL_PushEvent(&e);
          break;
        }
      }
    } catch (const std::exception& e) {
      fail(e.what());
    }
    if (done) {
      ++step_;
      stepStart_ = -1;
    } else if (restFor > 0 && openFrames_ == 0) {
      // Asleep as a child's device would be, the loop wakes for the step's next look.
      rt_.nothingUntil(rt_.now() + restFor);
    }
  }

  void fail(const std::string& why) {
    failed_ = "step " + std::to_string(step_) + ": " + why;
    step_ = steps_.size() - 1;  // straight to the end
    stepStart_ = -1;
  }

  Runtime& rt_;
  Game& game_;
  KeyValueStore& store_;
  DeviceWindow& window_;
  Harness harness_;
  std::vector<Step> steps_;
  size_t step_ = 0;
  double stepStart_ = -1;
  std::vector<std::pair<Uint32, Point>> pending_;
  double execNs_;
  double startupMs_ = 0;
  std::string label_;
  std::set<std::string> seen_;
  std::string switchName_;
  int openFrames_ = 0;
  double switchGap_ = 0;
  double lastFrame_ = 0;
  static constexpr double kRssEveryMs = 500;
  double lastRss_ = -kRssEveryMs;
  std::vector<std::pair<std::string, double>> gaps_;
  std::map<std::string, std::vector<double>> drawMs_;
  std::map<std::string, std::vector<double>> wholeMs_;  // pictures painted whole when asked
  int wholeLeft_ = 0;
  bool wholeAsked_ = false;
  // Of each picture drawn: the share of the window painted, in percent.
  std::map<std::string, std::vector<double>> paintedPct_;
  std::map<std::string, double> rssByScreen_;
  std::map<std::string, double> artByScreen_;     // the art cache's bytes, in MB
  std::map<std::string, double> ownArtByScreen_;  // of those, the most one picture drew from
  std::map<std::string, double> idle_;
  double idleStart_ = -1, idleMain_ = 0, idleProcess_ = 0;
  long draws_ = 0, idleDraws_ = 0;  // pictures drawn
  std::string failed_;
};

}  // namespace
}  // namespace md

int main(int argc, char** argv) {
  const double mainNs = md::realtimeNs();
  md::useOneHeap();
  md::mapLargeBlocksApart();
  const double execNs = argc > 1 ? std::atof(argv[1]) : mainNs;
  try {
    // As the device program's main() puts it together.
    // Where start-up spends its time: each step's end, from exec.
    std::vector<std::pair<const char*, double>> steps;
    auto step = [&](const char* name) {
      steps.emplace_back(name, (md::realtimeNs() - execNs) / 1e6);
    };
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    md::DeviceWindow::Options options;
    options.className = "mibbet-dorran";
    options.icon = md::assetDir() / "art" / "icon" / "mibbet-dorran.svg";
    md::DeviceWindow window(options);
    step("window");
    md::SqliteStore store(md::storeFile());
    md::GameAssets assets;
    step("assets");
    md::MixerAudio audio(assets.sounds);
    audio.wakeOnEnd(&md::DeviceWindow::wake);
    step("audio");
    md::Runtime rt(audio);
    md::Game game(rt, store, assets.scenes);
    game.start(md::Game::ScreenCheck::DuringIntro);
    step("game");
    md::ArtCache art(window.renderer());
    md::Renderer renderer(art);
    renderer.setResampleMoving(true);
    renderer.setRedrawChangesOnly(true);
    renderer.afterArtLetGo(md::returnFreedMemory);

    md::Session session(rt, game, store, window, execNs);
    window.run(
        rt,
        [&] {
          const double start = md::nowMs();
          renderer.drawFrame(rt.stage(), window.pictureLost() || session.paintWhole());
          window.presentOnly(renderer.paintedPart());
          int w = 0, h = 0;
          SDL_GetRendererOutputSize(window.renderer(), &w, &h);
          const double all = std::max(1.0, static_cast<double>(w) * h);
          session.drew(md::nowMs() - start, art.bytes(), art.bytesThisFrame(),
                       static_cast<double>(renderer.paintedPixels()) / all);
        },
        [&] { return renderer.newPicture(rt.stage()); },
        [&] { return renderer.changed(rt.stage()); });
    session.report();
    std::cout << "decoded_sound_mb " << static_cast<double>(audio.mostDecodedBytes()) / (1 << 20)
              << "\n";
    for (const auto& [name, ms] : steps) std::cout << "startup_step " << name << " " << ms << "\n";
    std::cout << "exec_to_main_ms " << (mainNs - execNs) / 1e6 << "\n";
  } catch (const std::exception& e) {
    std::cerr << "device_session: " << e.what() << "\n";
    return 1;
  }
  SDL_Quit();
  return 0;
}
