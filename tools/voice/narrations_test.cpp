#include "narrations.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace md::tools {
namespace {

TEST(Narrations, ReadsEveryEntryWithItsTextIntact) {
  const auto list = readNarrations(MD_VOICE_FIXTURES "/narrations.json");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].asset, "Nar_Page100A");
  EXPECT_EQ(list[0].text, "Can you lift the bucket?");
  EXPECT_EQ(list[2].asset, "Nar_Quotes");
  EXPECT_EQ(list[2].text, "Mibbet said \"Meow!\"; then $(nothing) `happened` & Dorran smiled.");
}

TEST(Narrations, RefusesFilesItCannotSpeakNamingTheEntry) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {"{\"Say1\": \"One!\",", "parse error"},
      {"[\"One!\"]", "not an object of name -> text"},
      {"{\"Say1\": 1}", "Say1: the text is not a string"},
      {"{\"Say1\": \"  \\n\"}", "Say1: the text is empty"},
      {"{\"../Say1\": \"One!\"}", "\"../Say1\" is not a plain asset name"},
      {"{\"Say 1\": \"One!\"}", "\"Say 1\" is not a plain asset name"},
      {"{\"\": \"One!\"}", "\"\" is not a plain asset name"},
  };
  TempDir dir;
  const auto file = dir.path() / "narrations.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::ofstream(file) << c.json;
    try {
      readNarrations(file);
      ADD_FAILURE() << "accepted";
    } catch (const NarrationsError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("narrations " + file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(Narrations, AMissingFileIsNamed) {
  EXPECT_THROW(
      {
        try {
          readNarrations("/nonexistent/narrations.json");
        } catch (const NarrationsError& e) {
          EXPECT_STREQ(e.what(), "narrations /nonexistent/narrations.json: cannot be read");
          throw;
        }
      },
      NarrationsError);
}

}  // namespace
}  // namespace md::tools

namespace md::tools {
namespace {

TEST(Narrations, CountsTheWordsAListenerHears) {
  struct Case {
    const char* text;
    std::size_t words;
  };
  for (const Case& c : {Case{"Let's find where we were in our story.", 8},
                        Case{"Ha ha ha, that tickles!", 5}, Case{"Bye bye, spiders!", 3},
                        Case{"One!", 1}, Case{"  ", 0}, Case{"'Hop', said the frog.", 4}}) {
    EXPECT_EQ(spokenWords(c.text), c.words) << c.text;
  }
}

}  // namespace
}  // namespace md::tools
