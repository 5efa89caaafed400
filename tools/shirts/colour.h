#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace md::shirts {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// "#rrggbb", or nothing when the text is not a colour in that form.
std::optional<Rgb> parseRgb(std::string_view text);
std::string toHex(const Rgb& c);

// The same hue, darker: what the art style outlines a shape of this colour with.
Rgb outlineOf(const Rgb& c);

// How far apart two colours look (CIE 1976 distance in L*a*b*); about 2 is barely seen, over 20
// is plainly another colour.
double perceivedDistance(const Rgb& a, const Rgb& b);

}  // namespace md::shirts
