#include "board/step_table.h"

namespace md {
namespace {

using E = StepExtra;
constexpr const char* kBasic = "MyWalkingBasic";
constexpr const char* kDirt = "MyWalkingDirt";
constexpr const char* kWood = "MyWalkingWood";
constexpr std::nullopt_t kAtTo = std::nullopt;

const Step kSteps[] = {
    {1, nullptr, {256, 645}, {256, 645}, false, E::None, E::None, kAtTo},
    {2, kBasic, {308, 637}, {357, 645}, false, E::WagonFades, E::None, kAtTo},
    {3, kBasic, {407, 662}, {464, 686}, false, E::Present1Fades, E::PickUpPresent1, kAtTo},
    {4, kBasic, {521, 696}, {574, 682}, false, E::BellFades, E::PickUpBell, kAtTo},
    {5, kBasic, {621, 654}, {670, 631}, false, E::BellBack, E::BellBack, kAtTo},
    {6, kBasic, {723, 617}, {777, 622}, false, E::None, E::None, kAtTo},
    {7, kBasic, {833, 638}, {881, 661}, false, E::None, E::None, kAtTo},
    {8, kDirt, {932, 666}, {976, 638}, false, E::None, E::None, kAtTo},
    {9, kDirt, {998, 591}, {995, 555}, true, E::None, E::None, kAtTo},
    {10, kBasic, {969, 494}, {933, 461}, false, E::None, E::None, kAtTo},
    {11, kBasic, {887, 430}, {848, 418}, false, E::None, E::None, kAtTo},
    {12, kBasic, {800, 405}, {747, 398}, false, E::None, E::None, kAtTo},
    {13, kBasic, {725, 423}, {707, 475}, false, E::Present2Fades, E::PickUpPresent2, kAtTo},
    {14, kBasic, {676, 508}, {639, 534}, true, E::FogFades, E::None, kAtTo},
    {15, kWood, {593, 545}, {546, 552}, true, E::None, E::None, kAtTo},
    {16, kBasic, {496, 524}, {469, 503}, false, E::None, E::None, kAtTo},
    {17, kBasic, {439, 463}, {427, 431}, false, E::None, E::None, kAtTo},
    {18, kBasic, {423, 376}, {395, 345}, false, E::None, E::None, kAtTo},
    {19, kWood, {346, 328}, {294, 289}, false, E::None, E::None, kAtTo},
    {20, kDirt, {238, 303}, {200, 283}, false, E::None, E::None, kAtTo},
    {21, kDirt, {160, 245}, {158, 201}, true, E::None, E::None, kAtTo},
    {22, kDirt, {178, 149}, {225, 121}, true, E::None, E::None, kAtTo},
    {23, kDirt, {286, 108}, {346, 108}, true, E::ThornsFade, E::None, kAtTo},
    {24, kBasic, {396, 119}, {451, 150}, true, E::BoardsOpenAndClose, E::None, Point{419, 140}},
    {25, kBasic, {487, 185}, {510, 230}, true, E::BoardsClose, E::BoardsClose, kAtTo},
    {26, kBasic, {543, 243}, {591, 242}, false, E::None, E::None, kAtTo},
    {27, kBasic, {644, 257}, {687, 292}, false, E::Present3Fades, E::PickUpPresent3, kAtTo},
    {28, kBasic, {730, 308}, {770, 298}, false, E::None, E::None, kAtTo},
    {29, kBasic, {818, 288}, {867, 270}, true, E::SkateboardFades, E::None, kAtTo},
    {30, kBasic, {918, 250}, {952, 218}, false, E::None, E::None, kAtTo},
};

}  // namespace

const Step* findStep(int square) {
  if (square < 1 || square > 30) return nullptr;
  return &kSteps[square - 1];
}

}  // namespace md
