#include "board/square_table.h"

namespace md {
namespace {

using F = Facing;
using R = Route;
using A = AtRest;
constexpr std::nullopt_t kNoRest = std::nullopt;

const Square kSquares[] = {
    {0, Point{215, 525}, F::Right, 1, -1, -1, R::None, A::None},
    {1, Point{256, 645}, F::Right, 1, 1, 100, R::None, A::None},
    {2, Point{357, 645}, F::Right, 1, 5, 500, R::Wagon, A::None},
    {3, Point{464, 686}, F::Right, 1, 3, 2, R::None, A::Present1Hidden},
    {4, Point{574, 682}, F::Right, 1, 4, 400, R::None, A::BellHeld},
    {5, Point{670, 631}, F::Right, 1, 5, 500, R::None, A::None},
    {6, Point{777, 622}, F::Right, 1, 6, 1100, R::Alley, A::None},
    {7, Point{881, 661}, F::Right, 1, 7, 700, R::None, A::None},
    {8, Point{976, 638}, F::Right, 1, 8, 800, R::None, A::None},
    {9, kNoRest, F::Right, 1, 8, 800, R::Tractor, A::None},
    {10, Point{933, 461}, F::Right, 2, 10, 1000, R::None, A::None},
    {11, Point{848, 418}, F::Left, 2, 11, 1100, R::None, A::None},
    {12, Point{747, 398}, F::Left, 2, 12, 1200, R::None, A::None},
    {13, Point{707, 475}, F::Left, 2, 13, 2, R::None, A::Present2Hidden},
    {14, Point{639, 534}, F::Left, 2, 14, 1400, R::None, A::FogHidden},
    {15, Point{546, 552}, F::Left, 2, 15, 400, R::Bridge, A::None},
    {16, Point{469, 503}, F::Left, 2, 16, 1600, R::None, A::None},
    {17, Point{427, 431}, F::Left, 2, 17, 1700, R::None, A::None},
    {18, Point{395, 345}, F::Left, 2, 18, 1800, R::None, A::None},
    {19, Point{294, 289}, F::Left, 2, 19, 1900, R::None, A::None},
    {20, Point{200, 283}, F::Left, 2, 20, 2000, R::None, A::None},
    {21, Point{158, 201}, F::Left, 2, 21, 2100, R::None, A::None},
    {22, Point{225, 121}, F::Right, 2, 22, 2200, R::None, A::None},
    {23, Point{346, 108}, F::Right, 3, 23, 2300, R::None, A::ThornsHidden},
    {24, Point{451, 150}, F::Right, 3, 24, 2400, R::None, A::BoardsOpen},
    {25, Point{510, 230}, F::Right, 3, 18, 1800, R::LogSlide, A::None},
    {26, Point{591, 242}, F::Right, 3, 26, 2600, R::None, A::None},
    {27, Point{687, 292}, F::Right, 3, 27, 2, R::None, A::Present3Hidden},
    {28, Point{770, 298}, F::Right, 3, 28, 2800, R::None, A::None},
    {29, kNoRest, F::Right, 3, 28, 2800, R::Skateboard, A::None},
    {30, Point{952, 218}, F::Right, 3, 30, 3000, R::None, A::GateHidden},
};

}  // namespace

const Square* findSquare(int number) {
  if (number < 0 || number > kLastSquare) return nullptr;
  return &kSquares[number];
}

}  // namespace md
