#include "platform/scene/text_words.h"

namespace md {
namespace {

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Letters beyond ASCII come as bytes of 0x80 and above in UTF-8: all of them count as letters.
bool isLetter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

}  // namespace

std::vector<WordSpan> printedWords(std::string_view text) {
  std::vector<WordSpan> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSpace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !isSpace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t b = start, e = i;
    while (b < e && !isLetter(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && !isLetter(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b < e) words.push_back({b, e});
  }
  return words;
}

}  // namespace md
