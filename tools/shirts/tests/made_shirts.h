// What the shirt tests share: the shirts made once for the whole test program, and drawings
// rendered to pixels.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shirt_maker.h"
#include "svg_text.h"

namespace md::shirts {

// Every file the maker writes, made once for the whole program (see shirt_output_test.cpp). Each
// test program has a folder of its own, as the tests may run side by side.
class MadeShirts : public ::testing::Environment {
 public:
  static std::filesystem::path dir() {
    return std::filesystem::temp_directory_path() / ("md-shirts-made-" + std::to_string(getpid()));
  }
  void SetUp() override {
    std::filesystem::remove_all(dir());
    writeShirts(MD_SHIRT_TEMPLATE_DIR, dir());
  }
  void TearDown() override { std::filesystem::remove_all(dir()); }
};

// A made file, by its path relative to the art folder.
inline std::string madeFile(const std::filesystem::path& file) {
  return readText(MadeShirts::dir() / file);
}

// Premultiplied ARGB, row by row.
struct Picture {
  int width, height;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y * width + x)]; }
};

// The drawing's box at `pixelsPerUnit`.
inline Picture render(const std::string& svg, const Box& box, double pixelsPerUnit = 2) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, void (*)(gpointer)> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
      g_object_unref);
  if (!handle) std::abort();
  Picture p{static_cast<int>(std::lround(box.width * pixelsPerUnit)),
            static_cast<int>(std::lround(box.height * pixelsPerUnit)),
            {}};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(p.width), static_cast<double>(p.height)};
  rsvg_handle_render_document(handle.get(), cr, &viewport, nullptr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const auto* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    p.argb.insert(p.argb.end(), row, row + p.width);
  }
  cairo_surface_destroy(surface);
  return p;
}

// Two pixels an eye would call the same colour.
inline bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
        24) {
      return false;
    }
  }
  return true;
}

}  // namespace md::shirts
