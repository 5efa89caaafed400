#pragma once

#include <SDL.h>

namespace md {

// Full screen on X11 without waiting. SDL asks the window manager for full screen once the
// window is shown and then waits up to 100 ms for the window to change, which it never does when
// the window already covers the screen: a tenth of a second before the first picture. Asked
// before the window is shown instead (the state a window manager reads when it maps a window),
// full screen comes with the window, or with the size the window manager gives it.

// Marks the hidden window as wanting full screen; false when the window is not on X11 (SDL's own
// way is then the one to take).
bool askFullScreenWhenShown(SDL_Window* window);

// Takes that full screen back from a shown window, as SDL would take back its own.
void leaveAskedFullScreen(SDL_Window* window);

}  // namespace md
