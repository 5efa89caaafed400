/*
 * Table-driven check that printedWords splits a text into its words, comparing the spans cut from
 * each text with a hand-written list, in order.
 */
#include "platform/scene/text_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md {
namespace {

// The words as a reader counts them, each without the punctuation around it.
TEST(PrintedWords, AreTheRunsBetweenSpacesThatHoldLetters) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  };
  // Numbers count as words and a dash standing alone does not, while hyphens and apostrophes
  // inside a word stay.
  const std::vector<Case> cases = {
      {"Hush, it is dark.", {"Hush", "it", "is", "dark"}},
      {"Let's go!", {"Let's", "go"}},
      {"  Two\tspaces\n and  lines ", {"Two", "spaces", "and", "lines"}},
      {"\"Meow!\" said Mibbet - twice...", {"Meow", "said", "Mibbet", "twice"}},
      {"Page 3 of 25", {"Page", "3", "of", "25"}},
      {"Jump-rope café", {"Jump-rope", "café"}},
      {"", {}},
      {"?! ...", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // Spans are half-open offsets: "Hush" in the first case is begin 0, end 4.
    for (const WordSpan& w : printedWords(c.text)) {
      got.push_back(c.text.substr(w.begin, w.end - w.begin));
    }
    EXPECT_EQ(got, c.words) << c.text;
  }
}

}  // namespace
}  // namespace md
