#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/scene/geometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace md {

class TextObject;

// A text laid out in Andika for its box: words wrapped at the box's width, then the lines
// balanced, so that no word is left alone on the last line when a narrower measure keeps the
// same number of lines. `shift` is how far right the narrower block starts, so that it keeps
// the box's alignment.
struct TextLayout {
  PangoLayout* layout = nullptr;  // owned: released by the destructor
  double shift = 0;

  TextLayout(cairo_t* cr, const TextObject& t);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The lines as they are drawn, without their breaking spaces.
  std::vector<std::string> lines() const;
  // How tall the lines stand, in the text's units.
  double height() const;
  // The box of one printed word (1-based) on its line, in the text's units, as it is drawn:
  // from its first letter to its last, as tall as its line. Nothing for a word it does not have.
  std::optional<Rect> wordBox(int word) const;
};

// The lines of a text as the renderer draws them, and how tall they stand.
std::vector<std::string> textLines(const TextObject& t);
double textHeight(const TextObject& t);
std::optional<Rect> textWordBox(const TextObject& t, int word);

}  // namespace md
