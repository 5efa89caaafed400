/*
 * Sets a text with Pango and measures the result. The constructor wraps it at the box's width,
 * then searches for a narrower width with the same number of lines; the queries read that one
 * finished layout and turn Pango's units back into the text's by dividing by PANGO_SCALE. The free
 * functions build a short-lived layout on a surface that is never drawn on, so they need no
 * window.
 */
#include "platform/display/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/scene/text_object.h"
#include "platform/scene/text_words.h"

namespace md {
namespace {

PangoAlignment pangoAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return PANGO_ALIGN_LEFT;
    case TextAlign::Centre:
      return PANGO_ALIGN_CENTER;
    case TextAlign::Right:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

}  // namespace

TextLayout::TextLayout(cairo_t* cr, const TextObject& t) : layout(pango_cairo_create_layout(cr)) {
  PangoContext* context = pango_layout_get_context(layout);
  // Unhinted metrics and unrounded glyph positions: the lines break at the same words at every
  // window size and turn.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);

  PangoFontDescription* font = pango_font_description_from_string("Andika");
  pango_font_description_set_absolute_size(font, t.fontSize() * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const int full = static_cast<int>(std::lround(t.width() * PANGO_SCALE));
  pango_layout_set_width(layout, full);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_alignment(layout, pangoAlign(t.align()));
  pango_layout_set_text(layout, t.text().data(), static_cast<int>(t.text().size()));

  // The narrowest measure that still takes as many lines: every line about as long as the others.
  const int count = pango_layout_get_line_count(layout);
  // A single line has nothing to balance: it keeps the full width, and Pango alone aligns it.
  if (count < 2) return;
  // `fits` is at every moment a width known to give `count` lines; `tooNarrow` starts just below
  // an even share. A width of 300 is 307200 Pango units, so two lines start the search between
  // 153599 and 307200, and it stops within a quarter of a unit.
  int fits = full, tooNarrow = full / count - 1;
  while (fits - tooNarrow > PANGO_SCALE / 4) {
    const int mid = tooNarrow + (fits - tooNarrow) / 2;
    pango_layout_set_width(layout, mid);
    (pango_layout_get_line_count(layout) == count ? fits : tooNarrow) = mid;
  }
  // The last width tried may have been one that added a line, so the best one is set again.
  pango_layout_set_width(layout, fits);
  const double spare = static_cast<double>(full - fits) / PANGO_SCALE;
  shift = t.align() == TextAlign::Centre ? spare / 2 : spare;
}

TextLayout::~TextLayout() { g_object_unref(layout); }

std::vector<std::string> TextLayout::lines() const {
  std::vector<std::string> out;
  const char* text = pango_layout_get_text(layout);
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    const auto* line = static_cast<PangoLayoutLine*>(l->data);
    // Pango counts start and length in bytes, not letters, so they cut the UTF-8 text directly.
    std::string s(text + line->start_index, static_cast<size_t>(line->length));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

double TextLayout::height() const {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

std::optional<Rect> TextLayout::wordBox(int word) const {
  const char* text = pango_layout_get_text(layout);
  const auto words = printedWords(text);
  // Word 0 must be turned away here, as its index would wrap round to a huge number.
  if (word < 1 || static_cast<std::size_t>(word) > words.size()) return std::nullopt;
  const WordSpan span = words[static_cast<std::size_t>(word) - 1];
  // The span ends one past the word, and its last letter may take several bytes, so step back by a
  // whole character.
  const char* last = g_utf8_find_prev_char(text, text + span.end);
  PangoRectangle first, end;
  pango_layout_index_to_pos(layout, static_cast<int>(span.begin), &first);
  pango_layout_index_to_pos(layout, static_cast<int>(last - text), &end);
  // A word too long for its line breaks inside it: its box ends with the first line.
  const int right = end.y == first.y ? end.x + end.width : first.x + first.width;
  const double k = 1.0 / PANGO_SCALE;
  // Pango gives right-to-left letters a negative width, so the edges can come in either order:
  // take the smaller as x and the distance as width.
  return Rect{shift + std::min(first.x, right) * k, first.y * k, std::abs(right - first.x) * k,
              first.height * k};
}

namespace {
// `f` must return a value that does not point into the layout, which is gone by the end of that
// statement, before its cairo context is destroyed.
template <class F>
auto measured(const TextObject& t, F f) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  auto out = f(TextLayout(cr, t));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}
}  // namespace

std::vector<std::string> textLines(const TextObject& t) {
  return measured(t, [](const TextLayout& l) { return l.lines(); });
}

double textHeight(const TextObject& t) {
  return measured(t, [](const TextLayout& l) { return l.height(); });
}

std::optional<Rect> textWordBox(const TextObject& t, int word) {
  return measured(t, [word](const TextLayout& l) { return l.wordBox(word); });
}

}  // namespace md
