#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"

namespace md {
class Drawing;
}

// The page around the web build: its canvas, the drawings the browser decodes, and what the
// page tells the program. Each function is one call into the page's libraries.
namespace md::web {

// The canvas's size in device pixels.
int canvasWidth();
int canvasHeight();

// The page's name of a drawing, known to it since the drawing was loaded.
std::uint32_t drawingId(const Drawing& d);
// Tells the page of a drawing, which it decodes when it is first asked for. The page reads the
// drawing's text then, from the drawing itself: a drawing lives as long as the library that
// loaded it, which is the whole run.
void defineDrawing(const Drawing& d);
// Whether the drawing is decoded; starts decoding it when it is not.
bool requestArt(std::uint32_t id);
// How many drawings the page has decoded so far: a new one may change the picture.
int decodedArt();
// Draws the alpha of the drawing into `alpha`, width x height; 1 when drawn, 0 when the drawing
// is not decoded yet (decoding it starts), -1 when the browser cannot draw it.
int drawMask(std::uint32_t id, std::uint8_t* alpha, int width, int height);
// Adds drawings to make ready while the page is idle: for each its id and the linear part
// (a b c d) of the map it would be painted under: those `shown` at once are drawn, the `rest`
// only decoded.
// None forgets those asked for so far.
void prepareArt(const std::vector<double>& shown, const std::vector<double>& rest);
// Carries out a picture's drawing commands on the canvas: `whole` over black, or else only
// within `part`, which is painted black first and keeps what lies around it.
void paint(const std::vector<double>& commands, const PixelRect& part, bool whole);

// A line for whoever looks at the browser's console.
void log(const std::string& line);
// The page's first picture is drawn: the page may now invite the first touch.
void firstPicture();
// The game could not start, for the reason given: the page says so to the parent.
void failed(const std::string& why);
// One quiet note for the parent, shown on the page for a while.
void notice(const std::string& text);

}  // namespace md::web
