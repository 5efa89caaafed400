#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/runtime.h"

namespace md {

// The program's window on the device. It turns SDL's events into the platform's: mouse and touch
// as the one pointer in canvas units, the application going to the background and coming back,
// and the frame clock. Closing the window is the only way the program ends.
class DeviceWindow {
 public:
  struct Options {
    std::string title = "Mibbet & Dorran";
    bool fullscreen = true;
    // Of the window when not full screen; 0 for the size that fits the screen (windowedSize).
    int width = 0;
    int height = 0;
    // The window's class, which desktops match against the program's menu entry.
    std::string className;
    std::filesystem::path icon;  // an SVG drawing; none when empty
  };

  // Throws, before SDL's video is started, when no display is named to show the window on: SDL
  // would otherwise fall back to a driver that shows nothing. The constructor checks it too.
  static void requireDisplay();
  // The window's size, when not full screen, for `room` (the screen's usable area less the
  // window manager's borders): the picture at its own size, or the largest whole multiple of it
  // that has room; on a smaller screen, the largest size of the picture's shape that fits.
  static SDL_Point windowedSize(SDL_Point room);

  // Whether SDL's video, once started, shows what it draws on a display a person sees.
  static bool displayVisible();
  // The display named by the environment, X's first.
  static std::string displayName();

  explicit DeviceWindow(const Options& options);
  ~DeviceWindow();
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // Runs until the window is closed: each displayed frame handles the events, advances the
  // runtime by the frames of 1/60 s that real time has reached, then draws and presents; `draw`
  // paints the whole picture, background and all. With `changed`, a frame whose picture it says
  // is unchanged is neither drawn nor presented, unless the window lost its picture (shown
  // again, uncovered, resized). Between the frames that anything asks for (the runtime's next
  // change, a touch, a sound's end, a lost picture, or `behind`: the picture not yet settled,
  // with art still to make or drawn roughly while it moved) the loop sleeps, and the frames in
  // between pass unrun.
  void run(Runtime& rt, const std::function<void()>& draw,
           const std::function<bool()>& changed = {}, const std::function<bool()>& behind = {});
  // While `draw` runs: whether the window has lost its last picture, so that all of it must be
  // painted again.
  bool pictureLost() const { return lostPicture_; }
  // While `draw` runs: only this part of the window (in pixels) differs from the last picture.
  // A software window then hands only that part to the display; other windows show it all.
  void presentOnly(const SDL_Rect& part) { part_ = part; }
  // Called after each picture reaches the window: for measuring.
  void setPresentListener(std::function<void()> fn) { presented_ = std::move(fn); }

  // Asks the running window to come forward (shown, restored, raised) at its next frame. Safe
  // from any thread.
  static void requestRaise() {
    raiseRequested_ = true;
    wake();
  }
  // Wakes the loop from its sleep, from any thread: for news it cannot see in the runtime.
  static void wake();

 private:
  static int filter(void* self, SDL_Event* event);
  void handle(const SDL_Event& e, Runtime& rt);
  Point canvasPoint(int x, int y) const;
  void setActive(bool active, Runtime& rt);
  void setFullscreen(bool full);
  // Makes the window, with its borders, fit the usable area of its screen, centred there.
  void fitWindowed();
  // The same now, and again once the window manager has told the size of its borders.
  void fitWindowedSoon();
  void awaitBorders();
  void toggleFullscreen();
  void raise();
  void present();
  // Sleeps until an event comes or the frame `wanted` falls due, with `owed` seconds of real
  // time not yet run as frames.
  void awaitFrame(const Runtime& rt, std::uint64_t wanted, double owed);
  // The first frame that something asks for.
  std::uint64_t wantedFrame(const Runtime& rt, const std::function<bool()>& behind);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  bool fitsScreen_ = false;     // the windowed size is the one that fits the screen
  Uint64 bordersDeadline_ = 0;  // while waiting for the borders' size: until when, in SDL ticks
  bool active_ = true;
  bool mouseDown_ = false;
  bool lostPicture_ = true;       // the window needs a picture whatever the scene says
  bool ownPixels_ = false;        // a software renderer drawing into the window's own surface
  bool askedFullScreen_ = false;  // full screen asked of X11 before the window was shown
  std::optional<SDL_Rect> part_;
  Point lastPointer_;
  std::function<void()> presented_;
  // Set by the event filter, which SDL may call from the thread that learns of the change.
  std::atomic<int> lifecycle_{0};  // +1 to the foreground, -1 to the background
  static inline std::atomic<bool> raiseRequested_{false};
};

}  // namespace md
