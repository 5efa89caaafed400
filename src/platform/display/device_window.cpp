#include "platform/display/device_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/display/window_icon.h"
#include "platform/display/x11_fullscreen.h"
#include "platform/scene/stage.h"

namespace md {
namespace {

constexpr int kMouseFinger = -1;
constexpr double kFrame = 1.0 / Runtime::kFramesPerSecond;
// The longest sleep: SDL does its own rounds when events are taken (keeping the screen saver
// away every 30 s), so the loop looks in at least this often even when nothing is scheduled.
constexpr int kLongestWaitMs = 15 * 1000;

int fingerOf(SDL_FingerID id) { return static_cast<int>(id & 0x3fffffff); }

// A GPU the kernel drives: a DRM device, or the proprietary NVIDIA one.
bool hasGraphicsDevice() {
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    (void)entry;
    return true;
  }
  return false;
}

constexpr int kIconSize = 128;

// An empty variable names nothing, as an unset one.
const char* named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

void requireVisibleDriver() {
  if (!DeviceWindow::displayVisible()) {
    throw std::runtime_error("cannot open the display " + DeviceWindow::displayName());
  }
}

}  // namespace

void DeviceWindow::requireDisplay() {
  if (named("SDL_VIDEODRIVER")) return;
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
    throw std::runtime_error(
        "no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  // With only an X display named, Wayland is not tried: where X cannot be reached it would only
  // add a library's complaint of its own to the program's one line.
  if (!named("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

std::string DeviceWindow::displayName() {
  const char* display = named("DISPLAY") ? named("DISPLAY") : named("WAYLAND_DISPLAY");
  return display ? display : "";
}

// SDL falls back to drivers that show nothing when no display can be reached; the program then
// runs unseen. A driver named by SDL_VIDEODRIVER is taken as asked for (the tests' own).
bool DeviceWindow::displayVisible() {
  if (named("SDL_VIDEODRIVER")) return true;
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  return !driver.empty() && driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

DeviceWindow::DeviceWindow(const Options& options) {
  // Touches arrive as touches only, never a second time as a synthetic mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The software renderer draws into the window's own pixels: without this SDL would probe
  // OpenGL at start and may copy every frame through it, which costs both time and memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a graphics device OpenGL is drawn by the CPU as well, slower than SDL's software
  // renderer and a third of a second to set up; SDL_RENDER_DRIVER still decides when given.
  if (!hasGraphicsDevice()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (!options.className.empty()) {
    // SDL takes the class from these, read when the display is opened.
    setenv("SDL_VIDEO_X11_WMCLASS", options.className.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.className.c_str(), 0);
  }
  requireDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("cannot open the display: ") + SDL_GetError());
  }
  try {
    requireVisibleDriver();
  } catch (...) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  // Shown once it has its size: a window manager then maps it full screen at once. Full screen
  // is made as large as its screen and borderless from the start (see setFullscreen).
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  fitsScreen_ = options.width <= 0 || options.height <= 0;
  SDL_Point size{options.width, options.height};
  if (fitsScreen_) {
    // The borders are not known until the window is shown; fitWindowed makes room for them then.
    SDL_Rect usable{0, 0, static_cast<int>(Stage::kWidth), static_cast<int>(Stage::kHeight)};
    SDL_GetDisplayUsableBounds(0, &usable);
    size = windowedSize({usable.w, usable.h});
  }
  windowedWidth_ = size.x;
  windowedHeight_ = size.y;
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y};
  SDL_Rect screen;
  if (options.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
    place = screen;
    flags |= SDL_WINDOW_BORDERLESS;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  // A window without its icon is still the game: the reason goes to the log.
  if (!options.icon.empty()) {
    try {
      setWindowIcon(window_, options.icon, kIconSize);
    } catch (const std::exception& e) {
      SDL_Log("%s", e.what());
    }
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  SDL_RendererInfo info{};
  ownPixels_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (options.fullscreen) {
    askedFullScreen_ = askFullScreenWhenShown(window_);
    if (!askedFullScreen_) setFullscreen(true);
  }
  SDL_ShowWindow(window_);
  if (!options.fullscreen) fitWindowedSoon();
  SDL_SetEventFilter(&DeviceWindow::filter, this);
}

DeviceWindow::~DeviceWindow() {
  SDL_SetEventFilter(nullptr, nullptr);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int DeviceWindow::filter(void* self, SDL_Event* event) {
  // A tablet may suspend the program soon after these; they are acted on at once.
  auto* w = static_cast<DeviceWindow*>(self);
  switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      w->lifecycle_ = -1;
      return 1;  // queued too, to wake the loop
    case SDL_APP_DIDENTERFOREGROUND:
      w->lifecycle_ = 1;
      return 1;
    default:
      return 1;
  }
}

Point DeviceWindow::canvasPoint(int x, int y) const {
  int w = 1, h = 1;
  SDL_GetWindowSize(window_, &w, &h);
  return {x * Stage::kWidth / std::max(1, w), y * Stage::kHeight / std::max(1, h)};
}

void DeviceWindow::setActive(bool active, Runtime& rt) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    rt.activate();
  } else {
    // A finger that was down when the program went away has lifted by the time it returns.
    if (mouseDown_) rt.input().touchUp(kMouseFinger, lastPointer_);
    mouseDown_ = false;
    rt.deactivate();
  }
}

// Full screen is asked of the window manager. A bare X server has none to answer, and SDL would
// then take the screen's size for a window left as it was: the picture cropped, clicks astray.
// So the window is also made borderless and as large as its screen, which is full screen with
// or without a manager.
void DeviceWindow::setFullscreen(bool full) {
  if (full) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    if (askedFullScreen_) leaveAskedFullScreen(window_);
    askedFullScreen_ = false;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    fitWindowedSoon();
  }
}

SDL_Point DeviceWindow::windowedSize(SDL_Point room) {
  const double scale = std::min(room.x / Stage::kWidth, room.y / Stage::kHeight);
  // Whole multiples keep every line of the art as sharp as it was drawn.
  const double kept = scale >= 1 ? std::floor(scale) : std::max(scale, 0.1);
  return {static_cast<int>(Stage::kWidth * kept), static_cast<int>(Stage::kHeight * kept)};
}

void DeviceWindow::awaitBorders() {
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  if (top + left + bottom + right == 0 && SDL_GetTicks64() < bordersDeadline_) return;
  bordersDeadline_ = 0;
  fitWindowed();
}

void DeviceWindow::fitWindowedSoon() {
  // The window manager tells the size of its borders some time after the window is shown; a
  // screen without one (no window manager) never does.
  constexpr Uint64 kBordersToldWithinMs = 3000;
  fitWindowed();
  if (fitsScreen_) bordersDeadline_ = SDL_GetTicks64() + kBordersToldWithinMs;
}

void DeviceWindow::fitWindowed() {
  if (!fitsScreen_) return;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  const SDL_Point size = windowedSize({usable.w - left - right, usable.h - top - bottom});
  windowedWidth_ = size.x;
  windowedHeight_ = size.y;
  SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - size.x) / 2,
                        usable.y + top + (usable.h - top - bottom - size.y) / 2);
}

void DeviceWindow::toggleFullscreen() {
  setFullscreen(!askedFullScreen_ &&
                !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

void DeviceWindow::raise() {
  SDL_ShowWindow(window_);
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

void DeviceWindow::handle(const SDL_Event& e, Runtime& rt) {
  InputRouter& in = rt.input();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      lastPointer_ = canvasPoint(e.button.x, e.button.y);
      in.touchDown(kMouseFinger, lastPointer_);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      lastPointer_ = canvasPoint(e.motion.x, e.motion.y);
      in.touchMove(kMouseFinger, lastPointer_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) break;
      mouseDown_ = false;
      lastPointer_ = canvasPoint(e.button.x, e.button.y);
      in.touchUp(kMouseFinger, lastPointer_);
      break;
    case SDL_FINGERDOWN:
      in.touchDown(fingerOf(e.tfinger.fingerId),
                   {e.tfinger.x * Stage::kWidth, e.tfinger.y * Stage::kHeight});
      break;
    case SDL_FINGERMOTION:
      in.touchMove(fingerOf(e.tfinger.fingerId),
                   {e.tfinger.x * Stage::kWidth, e.tfinger.y * Stage::kHeight});
      break;
    case SDL_FINGERUP:
      in.touchUp(fingerOf(e.tfinger.fingerId),
                 {e.tfinger.x * Stage::kWidth, e.tfinger.y * Stage::kHeight});
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setActive(false, rt);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          lostPicture_ = true;
          setActive(true, rt);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          lostPicture_ = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // The button was let go outside the window: the drag still ends.
          if (mouseDown_ && !(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) {
            mouseDown_ = false;
            in.touchUp(kMouseFinger, lastPointer_);
          }
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      lostPicture_ = true;
      break;
    default:
      break;
  }
}

void DeviceWindow::wake() {
  // Registered once, by whichever thread wakes first.
  static const Uint32 type = SDL_RegisterEvents(1);
  SDL_Event e{};
  e.type = type != static_cast<Uint32>(-1) ? type : static_cast<Uint32>(SDL_USEREVENT);
  SDL_PushEvent(&e);
}

void DeviceWindow::awaitFrame(const Runtime& rt, std::uint64_t wanted, double owed) {
  double ms = kLongestWaitMs;
  if (wanted != Runtime::kNoFrame) {
    // The time the wanted frame falls due: a frame runs once half of its time has come.
    const std::uint64_t between = wanted > rt.frames() + 1 ? wanted - rt.frames() - 1 : 0;
    const double until = static_cast<double>(between) * kFrame + kFrame * 0.5 - owed;
    if (until <= 0) return;
    ms = std::min(ms, std::ceil(until * 1000));
  }
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

std::uint64_t DeviceWindow::wantedFrame(const Runtime& rt, const std::function<bool()>& behind) {
  const std::uint64_t next = rt.frames() + 1;
  if (lostPicture_ || bordersDeadline_ != 0) return next;
  const std::uint64_t wanted = rt.nextChange();
  if (wanted != next && behind && behind()) return next;
  return wanted;
}

void DeviceWindow::run(Runtime& rt, const std::function<void()>& draw,
                       const std::function<bool()>& changed, const std::function<bool()>& behind) {
  constexpr int kMostFramesAtOnce = 4;  // after a stall, catch up a little, not all at once
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double owed = kFrame;  // the first picture follows a first frame
  std::uint64_t wanted = rt.frames() + 1;
  for (;;) {
    // Asleep until an event comes or the frame something asked for falls due; the time the
    // last frame and its picture took counts.
    awaitFrame(rt, wanted,
               owed + static_cast<double>(SDL_GetPerformanceCounter() - last) / ticksPerSecond);
    SDL_Event e;
    bool quit = false;
    while (!quit && SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        quit = true;
      } else {
        handle(e, rt);
      }
    }
    if (const int change = lifecycle_.exchange(0)) setActive(change > 0, rt);
    if (quit) return;
    if (raiseRequested_.exchange(false)) raise();
    if (bordersDeadline_ != 0) awaitBorders();

    const Uint64 now = SDL_GetPerformanceCounter();
    owed += static_cast<double>(now - last) / ticksPerSecond;
    last = now;
    // The frames whose time has come. Those nothing asked for pass unrun; a touch, a sound's end
    // or a lost picture that came meanwhile asks for the latest of them, as if it had been
    // looked at every frame.
    const auto due = static_cast<std::uint64_t>(std::max(0.0, std::floor(owed / kFrame + 0.5)));
    if (wantedFrame(rt, {}) < wanted) {
      wanted = std::min(wanted, std::max(rt.frames() + due, rt.frames() + 1));
    }
    if (wanted > rt.frames() + 1) {
      const std::uint64_t quiet = std::min(wanted - rt.frames() - 1, due);
      rt.skip(quiet);
      owed -= static_cast<double>(quiet) * kFrame;
    }
    int ran = 0;
    while (owed >= kFrame * 0.5 && ran < kMostFramesAtOnce) {
      rt.frame();
      owed -= kFrame;
      ++ran;
    }
    owed = std::max(owed, -kFrame);
    if (ran == 0) continue;
    // Nothing moved: the window keeps the last picture, and the loop keeps the frames' time.
    if (!changed || lostPicture_ || changed()) {
      part_.reset();
      const bool whole = lostPicture_;
      draw();
      lostPicture_ = false;
      if (whole) part_.reset();
      present();
      if (presented_) presented_();
    }
    wanted = wantedFrame(rt, behind);
  }
}

void DeviceWindow::present() {
  // The display copies what it is handed: on a software window, only the part that changed.
  if (ownPixels_ && part_ && SDL_RenderFlush(renderer_) == 0 &&
      (part_->w <= 0 || part_->h <= 0 || SDL_UpdateWindowSurfaceRects(window_, &*part_, 1) == 0)) {
    return;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace md
