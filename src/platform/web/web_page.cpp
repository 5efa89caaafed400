#include "platform/web/web_page.h"

#include "platform/scene/drawing.h"

extern "C" {
int md_canvas_width();
int md_canvas_height();
void md_art_define(std::uint32_t id, const char* svg, int length, double x, double y, double width,
                   double height);
int md_art_request(std::uint32_t id);
int md_art_decoded();
int md_art_mask(std::uint32_t id, std::uint8_t* alpha, int width, int height);
void md_art_ahead(const double* shown, int shownCount, const double* rest, int restCount);
void md_canvas_paint(const double* commands, int count, int x, int y, int width, int height,
                     int whole);
void md_page_log(const char* line);
void md_page_notice(const char* text);
void md_page_first_picture();
void md_page_failed(const char* why);
}

namespace md::web {

int canvasWidth() { return md_canvas_width(); }
int canvasHeight() { return md_canvas_height(); }

std::uint32_t drawingId(const Drawing& d) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&d));
}

void defineDrawing(const Drawing& d) {
  const auto& box = d.box();
  md_art_define(drawingId(d), d.svg().data(), static_cast<int>(d.svg().size()), box.x, box.y,
                box.width, box.height);
}

bool requestArt(std::uint32_t id) { return md_art_request(id) != 0; }
int decodedArt() { return md_art_decoded(); }

int drawMask(std::uint32_t id, std::uint8_t* alpha, int width, int height) {
  return md_art_mask(id, alpha, width, height);
}

void prepareArt(const std::vector<double>& shown, const std::vector<double>& rest) {
  md_art_ahead(shown.data(), static_cast<int>(shown.size()), rest.data(),
               static_cast<int>(rest.size()));
}

void paint(const std::vector<double>& commands, const PixelRect& part, bool whole) {
  md_canvas_paint(commands.data(), static_cast<int>(commands.size()), part.x, part.y, part.width,
                  part.height, whole ? 1 : 0);
}

void log(const std::string& line) { md_page_log(line.c_str()); }
void notice(const std::string& text) { md_page_notice(text.c_str()); }
void firstPicture() { md_page_first_picture(); }
void failed(const std::string& why) { md_page_failed(why.c_str()); }

}  // namespace md::web
