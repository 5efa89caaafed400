#include "platform/display/x11_fullscreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace md {
namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window x11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

bool askFullScreenWhenShown(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (!x.display) return false;
  Atom fullscreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(x.display, x.window, XInternAtom(x.display, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&fullscreen), 1);
  XFlush(x.display);
  return true;
}

void leaveAskedFullScreen(SDL_Window* window) {
  const X11Window x = x11Of(window);
  if (!x.display) return;
  // A shown window's state is the window manager's: it is asked with a _NET_WM_STATE message,
  // and without a manager the window is simply made smaller by the caller.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = x.window;
  e.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 0;  // remove
  e.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
  e.xclient.data.l[3] = 1;  // asked by an application
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &e);
  XFlush(x.display);
}

}  // namespace md
