// The table of Dorran's shirts as drawn: thirty designs a child tells apart at a glance.
#include "design_table.h"

#include <gtest/gtest.h>

#include <set>

namespace md::shirts {
namespace {

// Below about 15 two cloths start to look like one colour in different light.
constexpr double kDifferentColours = 15;
// The pattern must stand out from its cloth even when the shirt is small on the board.
constexpr double kReadablePattern = 20;

class DesignTableTest : public ::testing::Test {
 protected:
  DesignTable table = loadDesignTable(MD_SHIRT_TEMPLATE_DIR);
};

TEST_F(DesignTableTest, EveryTwoShirtsDifferInColourAndPattern) {
  ASSERT_EQ(table.designs.size(), static_cast<size_t>(kShirtCount));
  for (size_t a = 0; a < table.designs.size(); ++a) {
    for (size_t b = a + 1; b < table.designs.size(); ++b) {
      const Design& x = table.designs[a];
      const Design& y = table.designs[b];
      EXPECT_GE(perceivedDistance(x.fill, y.fill), kDifferentColours)
          << "shirts " << a + 1 << " (" << x.name << ") and " << b + 1 << " (" << y.name << ")";
      EXPECT_NE(x.pattern, y.pattern)
          << "shirts " << a + 1 << " (" << x.name << ") and " << b + 1 << " (" << y.name << ")";
    }
  }
}

TEST_F(DesignTableTest, EveryPatternStandsOutFromItsCloth) {
  for (size_t i = 0; i < table.designs.size(); ++i) {
    const Design& d = table.designs[i];
    EXPECT_GE(perceivedDistance(d.fill, d.ink), kReadablePattern)
        << "shirt " << i + 1 << " (" << d.name << ")";
  }
}

TEST(ColourTest, OutlinesAreDarkerShadesOfTheirOwnHue) {
  struct Case {
    const char* fill;
  };
  for (const Case c :
       {Case{"#e8574a"}, Case{"#fdf8ef"}, Case{"#f7d96b"}, Case{"#34507f"}, Case{"#9aa3ad"}}) {
    const Rgb fill = *parseRgb(c.fill);
    const Rgb line = outlineOf(fill);
    EXPECT_LT(line.r + line.g + line.b, fill.r + fill.g + fill.b) << c.fill;
    EXPECT_GE(perceivedDistance(fill, line), 15) << c.fill;
    // Same hue: the channels keep their order.
    EXPECT_EQ(fill.r >= fill.g, line.r >= line.g) << c.fill;
    EXPECT_EQ(fill.g >= fill.b, line.g >= line.b) << c.fill;
  }
}

TEST(ColourTest, OnlyHashAndSixHexDigitsIsAColour) {
  EXPECT_EQ(parseRgb("#0a1B2c"), (Rgb{10, 27, 44}));
  for (const char* bad : {"", "#12345", "#1234567", "123456", "#12345g", "red"}) {
    EXPECT_FALSE(parseRgb(bad)) << bad;
  }
}

}  // namespace
}  // namespace md::shirts
