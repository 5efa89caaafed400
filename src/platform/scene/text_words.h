#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace md {

// Where one printed word lies in its text, in bytes: its letters and digits, without the
// punctuation around it ("here." is "here", "Let's" stays whole).
struct WordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The words of a text as a reader counts them: every run between spaces that holds a letter or
// a digit. The voice that reads the text says as many, in the same order.
std::vector<WordSpan> printedWords(std::string_view text);

}  // namespace md
