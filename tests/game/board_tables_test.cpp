/*
 * Cross-checks the square table and the step table, which are looked up separately by square
 * number but have to agree on where Dorran stands, and checks the landings, routes and regions
 * stored with the squares.
 */
#include <gtest/gtest.h>

#include "board/square_table.h"
#include "board/step_table.h"

namespace md {
namespace {

// The two tables describe one map: a walk onto an ordinary square ends where Dorran rests there.
TEST(BoardTables, EveryWalkEndsWhereTheSquaresRestIs) {
  // Starts at 1 because square 0 has no step leading onto it.
  for (int n = 1; n <= kLastSquare; ++n) {
    const Square* sq = findSquare(n);
    const Step* step = findStep(n);
    ASSERT_TRUE(sq && step) << n;
    EXPECT_EQ(sq->number, n);
    EXPECT_EQ(step->square, n);
    if (!sq->rest) continue;  // the route squares carry him on
    EXPECT_EQ(step->to.x, sq->rest->x) << n;
    EXPECT_EQ(step->to.y, sq->rest->y) << n;
  }
  EXPECT_EQ(findSquare(31), nullptr);
  EXPECT_EQ(findStep(0), nullptr);
}

TEST(BoardTables, LandingsStoreASquareWithARestAndAPageOfTheStory) {
  for (int n = 1; n <= kLastSquare; ++n) {
    const Square& sq = *findSquare(n);
    const Square* stored = findSquare(sq.landingLocation);
    ASSERT_NE(stored, nullptr) << n;
    // Dorran is placed again from the stored number, and a square without a rest would leave him
    // unmoved.
    EXPECT_TRUE(stored->rest.has_value()) << n << " stores " << sq.landingLocation;
    EXPECT_TRUE(sq.landingPage == 2 || (sq.landingPage >= 100 && sq.landingPage % 100 == 0)) << n;
    const bool routeSquare = n == 2 || n == 6 || n == 9 || n == 15 || n == 25 || n == 29;
    EXPECT_EQ(sq.route != Route::None, routeSquare) << n;
  }
}

TEST(BoardTables, TheRegionsFollowThePath) {
  // The first and last square of each region: 0 to 9, 10 to 22 and 23 to 30.
  const std::pair<int, int> edges[] = {{0, 1}, {9, 1}, {10, 2}, {22, 2}, {23, 3}, {30, 3}};
  for (const auto& [square, group] : edges) EXPECT_EQ(findSquare(square)->group, group) << square;
  for (int n = 11; n <= 21; ++n) EXPECT_EQ(findSquare(n)->facing, Facing::Left) << n;
}

}  // namespace
}  // namespace md
