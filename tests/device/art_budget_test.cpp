#include "platform/display/art_budget.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace md {
namespace {

constexpr std::size_t kScreen = std::size_t{1152} * 768 * 4;

TEST(ArtBudgetTest, TenScreensOfTheOutputButNeverMoreThanTheCap) {
  const struct {
    int width, height;
    std::size_t budget;
  } cases[] = {
      {1152, 768, 10 * kScreen},     // the canvas' own size
      {576, 384, 10 * kScreen / 4},  // a small window
      {1440, 960, std::size_t{10} * 1440 * 960 * 4},
      {2160, 1440, kMostArtBytes},  // just past the cap
      {2304, 1536, kMostArtBytes},  // twice the canvas: ten screens would be 135 MB
      {7680, 4320, kMostArtBytes},  // far beyond
      {0, 0, 0},
      {-5, 768, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(artBudgetFor(c.width, c.height), c.budget) << c.width << " x " << c.height;
  }
  // The cap holds the largest page's art and its mask's layer at twice the canvas' size.
  EXPECT_GT(kMostArtBytes, std::size_t{7} * 4 * kScreen);
}

TEST(ArtBudgetTest, ScreensLeftGoFirstThoseQuickestToMakeAgainFirstThenTheScreenShown) {
  const double now = 100;
  const double frame = kFrameSeconds;
  const ArtUse quickOld{10, now - 30, 0.002}, quickOlder{5, now - 40, 0.012};
  const ArtUse slowOld{20, now - 20, 1.5 * frame}, slowOlder{2, now - 50, 1.9 * frame};
  const ArtUse slowestOld{30, now - 10, 8 * frame};
  const ArtUse quickShown{90, now - 0.5, 0.001}, slowShown{80, now - 0.9, 8 * frame};
  const ArtUse quickShownEarlier{70, now - 1.0, 0.001};
  const struct {
    const char* what;
    ArtUse first, second;
  } cases[] = {
      {"made within a frame before one that takes more, drawn earlier", quickOld, slowOlder},
      {"of two made within a frame, the one drawn longer ago", quickOlder, quickOld},
      {"of two that take one whole frame, the one drawn longer ago", slowOlder, slowOld},
      {"one frame's making before eight frames', drawn later", slowOld, slowestOld},
      {"the slowest of a screen left before a quick one of the screen shown", slowestOld,
       quickShown},
      {"the screen shown's slow picture after a screen left's", quickOld, slowShown},
      {"of the screen shown's, the one drawn longer ago, slow or not", slowShown, quickShown},
      {"drawn exactly the recent span ago still counts as shown", quickShownEarlier, slowShown},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(letGoBefore(c.first, c.second, now)) << c.what;
    EXPECT_FALSE(letGoBefore(c.second, c.first, now)) << c.what;
  }
  EXPECT_FALSE(letGoBefore(quickOld, quickOld, now));
}

TEST(ArtBudgetTest, NothingTheFrameDrawsIsLetGo) {
  EXPECT_FALSE(mayLetGo({7, 1, 0.001}, 7));
  EXPECT_FALSE(mayLetGo({7, 1, 1.0}, 7));
  EXPECT_TRUE(mayLetGo({6, 1, 0.001}, 7));
  EXPECT_TRUE(mayLetGo({0, 0, 1.0}, 7));
}

}  // namespace
}  // namespace md
