/*
 * Checks the wording of the shipped narrations, then the loader that reads them. The first group
 * takes its texts from book() and breaks them up with sentences() and words(), so what those
 * helpers count as a sentence or a word decides what the limits mean. The StoryTextsFile tests
 * load small fixture files instead, and look at lookups and at the errors for unusable input.
 * Failure messages carry the asset name or the text, because one test runs over the whole book.
 */
#include "assets/story_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/sound_catalogue.h"
#include "platform/common/errors.h"

namespace md {
namespace {

const std::filesystem::path kFixtures = MD_FIXTURE_DIR "/story";

// The file is read on the first call and shared afterwards. A load that throws does so inside the
// test that called, not before the tests start, and the next call tries again.
const StoryTexts& book() {
  static const StoryTexts texts = StoryTexts::load(MD_ASSET_DIR "/story/narrations.json");
  return texts;
}

bool endsSentence(char c) { return std::string_view(".!?").find(c) != std::string_view::npos; }

// A sentence ends at a run of full stops, exclamation or question marks.
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    current += text[i];
    // Closes a sentence only at the last mark of a run: "Wait... Go!" gives "Wait..." and " Go!",
    // two parts and not four. The space after a mark stays at the front of the next part.
    if (endsSentence(text[i]) && (i + 1 == text.size() || !endsSentence(text[i + 1]))) {
      out.push_back(current);
      current.clear();
    }
  }
  // A tail without a closing mark still counts as a sentence, while trailing spaces alone do not.
  if (current.find_first_not_of(' ') != std::string::npos) out.push_back(current);
  return out;
}

// The words of a text, with their apostrophes ("Mibbet's").
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  // The added space ends the last word, so no separate step is needed after the loop.
  for (char c : text + " ") {
    // The cast matters because std::isalpha is undefined for negative values, which a plain char
    // may hold.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') {
      current += c;
    } else if (!current.empty()) {
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i letters of `a` into the first j of `b`. "doran" against "dorran" gives 1, for the one
// missing letter.
std::size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Saves the value from the previous round before it is overwritten; the inner loop needs it as
    // the cost of matching or replacing a letter.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

TEST(StoryTexts, EveryNarrationOfTheCatalogueHasATextAndNoOtherSoundHasOne) {
  std::set<std::string> narrations;
  for (const auto& sound : soundCatalogue()) {
    if (sound.kind != SoundKind::Narration) continue;
    narrations.insert(sound.asset);
    EXPECT_TRUE(book().find(sound.asset).has_value()) << sound.asset << " has no text";
  }
  // The opposite direction: a text left behind after its sound was renamed or removed fails here.
  for (const auto& [name, text] : book().all()) {
    EXPECT_TRUE(narrations.count(name)) << name << " is no narration of the sound catalogue";
  }
}

TEST(StoryTexts, EachTextIsOneOrTwoShortSentences) {
  for (const auto& [name, text] : book().all()) {
    const auto parts = sentences(text);
    EXPECT_GE(parts.size(), 1u) << name;
    EXPECT_LE(parts.size(), 2u) << name << ": " << text;
    EXPECT_TRUE(endsSentence(text.back())) << name << " does not end a sentence: " << text;
    for (const auto& sentence : parts) {
      // The limit is per sentence, so a text of two sentences may hold up to 24 words.
      EXPECT_LE(words(sentence).size(), 12u) << name << " has a long sentence: " << sentence;
    }
  }
}

TEST(StoryTexts, NoTwoTextsAreAlike) {
  std::map<std::string, std::string> byWording;  // lower-case words only -> asset
  for (const auto& [name, text] : book().all()) {
    std::string wording;
    // Case and punctuation drop out, so "Hello, Dorran." and "hello Dorran!" both become "hello
    // dorran ". The space after each word keeps "a part" apart from "apart".
    for (const auto& word : words(text)) wording += lower(word) + " ";
    // emplace leaves an existing entry alone, so on a clash `it` points to the earlier text and
    // the message can name both.
    const auto [it, fresh] = byWording.emplace(wording, name);
    EXPECT_TRUE(fresh) << name << " reads like " << it->second << ": " << text;
  }
}

TEST(StoryTexts, NameDorranAndMibbetSpelledSo) {
  int dorran = 0, mibbet = 0;
  for (const auto& [name, text] : book().all()) {
    for (auto word : words(text)) {
      // Cuts a possessive back to the name: "Mibbet's" becomes "Mibbet" and is counted and checked
      // as such.
      if (word.size() > 2 && word.ends_with("'s")) word.resize(word.size() - 2);
      dorran += word == "Dorran";
      mibbet += word == "Mibbet";
      for (const std::string hero : {"Dorran", "Mibbet"}) {
        // A word is taken for a misspelt name if it shares the first letter and is at most two
        // edits away, ignoring case. "Doran" is one edit off and fails, and so does "dorran", at
        // distance 0 but not equal to the name. "Ribbit" is two edits from "Mibbet" but is spared
        // by its first letter.
        const bool near =
            lower(word)[0] == lower(hero)[0] && editDistance(lower(word), lower(hero)) <= 2;
        EXPECT_TRUE(!near || word == hero) << name << " spells " << hero << " as " << word;
      }
    }
  }
  // Without these counts, a book that named neither hero would pass the loop above.
  EXPECT_GT(dorran, 0);
  EXPECT_GT(mibbet, 0);
  const std::string opening = *book().find("Nar_ThisIsTheStory");
  EXPECT_NE(opening.find("Dorran"), std::string::npos) << opening;
  EXPECT_NE(opening.find("Mibbet"), std::string::npos) << opening;
}

// The voice reads each character: no digits, quotation marks, symbols or doubled spaces.
TEST(StoryTexts, AreWrittenForTheEar) {
  for (const auto& [name, text] : book().all()) {
    for (char c : text) {
      // In the default C locale just the plain English letters pass std::isalpha, so an accented
      // letter or a curly apostrophe in UTF-8 fails byte by byte.
      const bool plain = std::isalpha(static_cast<unsigned char>(c)) ||
                         std::string_view(" ,.!?'").find(c) != std::string_view::npos;
      EXPECT_TRUE(plain) << name << " has '" << c << "': " << text;
    }
    EXPECT_EQ(text.find("  "), std::string::npos) << name;
    EXPECT_NE(text.front(), ' ') << name;
  }
}

TEST(StoryTexts, TheSpinnerCountsFromOneToSix) {
  const char* numbers[] = {"One!", "Two!", "Three!", "Four!", "Five!", "Six!"};
  for (int n = 1; n <= 6; ++n) {
    // A missing text compares unequal to the string, so it fails the check without being
    // dereferenced.
    EXPECT_EQ(book().find("Say" + std::to_string(n)), numbers[n - 1]);
  }
}

TEST(StoryTexts, TheStartOverQuestionIsAnsweredYesOrNo) {
  const std::string question = *book().find("Nar_StartOver");
  EXPECT_EQ(question.back(), '?') << question;
  EXPECT_EQ(sentences(question).size(), 1u) << question;
  const std::set<std::string> asking = {"Do",   "Does", "Shall", "Should", "Would",
                                        "Will", "Can",  "Are",   "Is"};
  // The first word is compared with its capital letter, as it stands at the start of the question.
  EXPECT_TRUE(asking.count(words(question).front())) << "not a yes or no question: " << question;
  EXPECT_EQ(book().find("Nar_WhichShirt")->back(), '?');
}

TEST(StoryTextsFile, GivesEachTextByItsName) {
  const auto texts = StoryTexts::load(kFixtures / "two_texts.json");
  EXPECT_EQ(texts.find("Nar_Hello"), "Hello, Dorran.");
  EXPECT_EQ(texts.find("Nar_Bye"), "Bye bye, Mibbet!");
  EXPECT_EQ(texts.find("Nar_Nobody"), std::nullopt);
  EXPECT_EQ(texts.all().size(), 2u);
}

TEST(StoryTextsFile, RefusesAFileItCannotUseAndNamesIt) {
  struct Case {
    const char* file;
    const char* alsoNamed;  // the entry at fault, where there is one
  };
  const Case cases[] = {
      {"missing.json", nullptr},  {"cut_short.json", nullptr}, {"list.json", nullptr},
      {"number.json", "Nar_Bye"}, {"blank.json", "Nar_Bye"},   {"twice.json", "Nar_Hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = kFixtures / c.file;
    try {
      StoryTexts::load(file);
      // Reached only if the load returned. An exception of another type is not caught here and
      // fails the test too.
      ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
      const std::string message = e.what();
      // The message must hold the full path as built above, not just the bare file name.
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      if (c.alsoNamed) {
        EXPECT_NE(message.find(c.alsoNamed), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
}  // namespace md
