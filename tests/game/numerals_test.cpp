#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

#include "platform/scene/drawing.h"
#include "story_world.h"

namespace md {
namespace {

// The numerals a child reads on a screen (the spinner's, the find-place wheel's, the squares'),
// found in the screen's drawings: each with its own colour and the colour of the shape it sits
// on, the last opaque circle, rectangle or slice drawn before it under its middle.
struct Numeral {
  std::string digits;
  std::string fill;
  std::string ground;
  double turn = 0;  // degrees, from its own transform and the groups around it
};

double number(const std::string& attrs, const std::string& name, double fallback = 0) {
  const std::regex re("(?:^|\\s)" + name + "=\"([-0-9.]+)\"");
  std::smatch m;
  return std::regex_search(attrs, m, re) ? std::stod(m[1]) : fallback;
}

std::string colour(const std::string& attrs) {
  static const std::regex re("(?:^|\\s)fill=\"(#[0-9a-fA-F]{6})\"");
  std::smatch m;
  return std::regex_search(attrs, m, re) ? std::string(m[1]) : "";
}

double rotation(const std::string& attrs) {
  static const std::regex re("rotate\\(\\s*([-0-9.]+)");
  std::smatch m;
  return std::regex_search(attrs, m, re) ? std::stod(m[1]) : 0;
}

bool opaque(const std::string& attrs) {
  return number(attrs, "opacity", 1) >= 1 && number(attrs, "fill-opacity", 1) >= 1;
}

std::vector<Numeral> numeralsIn(const std::string& svg) {
  struct Shape {
    std::function<bool(Point)> covers;
    std::string fill;
  };
  static const std::regex tag("<(/?)(g|circle|rect|path|text)\\b([^>]*?)(/?)>([^<]*)");
  static const std::regex sector(
      "M\\s*0[ ,]+0\\s*L\\s*([-0-9.]+)[ ,]+([-0-9.]+)\\s*A\\s*([0-9.]+)[ ,]+[0-9.]+"
      "\\s+0\\s+0\\s+1\\s+([-0-9.]+)[ ,]+([-0-9.]+)\\s*Z");
  static const std::regex digits("\\s*([0-9]+)\\s*");
  std::vector<Shape> shapes;
  std::vector<double> groups{0};
  std::vector<Numeral> found;
  for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    const std::string kind = m[2], attrs = m[3];
    const bool closing = m[1] == "/", empty = m[4] == "/";
    if (kind == "g") {
      if (closing) {
        groups.pop_back();
      } else if (!empty) {
        groups.push_back(groups.back() + rotation(attrs));
      }
      continue;
    }
    if (closing) continue;
    const std::string fill = colour(attrs);
    if (kind == "circle" && !fill.empty() && opaque(attrs)) {
      const Point c{number(attrs, "cx"), number(attrs, "cy")};
      const double r = number(attrs, "r");
      shapes.push_back({[=](Point p) { return std::hypot(p.x - c.x, p.y - c.y) <= r; }, fill});
    } else if (kind == "rect" && !fill.empty() && opaque(attrs)) {
      const Rect box{number(attrs, "x"), number(attrs, "y"), number(attrs, "width"),
                     number(attrs, "height")};
      shapes.push_back({[=](Point p) {
                          return p.x >= box.x && p.x <= box.right() && p.y >= box.y &&
                                 p.y <= box.bottom();
                        },
                        fill});
    } else if (kind == "path" && !fill.empty() && opaque(attrs)) {
      static const std::regex d("\\sd=\"([^\"]*)\"");
      std::smatch dm, s;
      const std::string attrsCopy = attrs;
      if (!std::regex_search(attrsCopy, dm, d)) continue;
      const std::string path = dm[1];
      if (!std::regex_match(path, s, sector)) continue;
      // A slice from the centre, swept clockwise (y down) from its first edge to its second.
      const double from = std::atan2(std::stod(s[2]), std::stod(s[1]));
      const double to = std::atan2(std::stod(s[5]), std::stod(s[4]));
      const double r = std::stod(s[3]);
      shapes.push_back({[=](Point p) {
                          if (std::hypot(p.x, p.y) > r) return false;
                          const double twoPi = 2 * M_PI;
                          const double sweep = std::fmod(to - from + 2 * twoPi, twoPi);
                          const double at =
                              std::fmod(std::atan2(p.y, p.x) - from + 2 * twoPi, twoPi);
                          return at <= sweep;
                        },
                        fill});
    } else if (kind == "text") {
      std::smatch dm;
      const std::string content = m[5];
      if (!std::regex_match(content, dm, digits)) continue;
      Numeral n{dm[1], fill, "", groups.back() + rotation(attrs)};
      // Its middle, turned with the groups around it into the drawing's own frame.
      const double size = number(attrs, "font-size", 16);
      const Point local{number(attrs, "x"), number(attrs, "y") - 0.35 * size};
      const double a = groups.back() * M_PI / 180;
      const Point mid{local.x * std::cos(a) - local.y * std::sin(a),
                      local.x * std::sin(a) + local.y * std::cos(a)};
      for (auto s = shapes.rbegin(); s != shapes.rend(); ++s) {
        if (s->covers(mid)) {
          n.ground = s->fill;
          break;
        }
      }
      found.push_back(n);
    }
  }
  return found;
}

double luminance(const std::string& hex) {
  double sum = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(const std::string& a, const std::string& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every object of a screen that shows numerals, with the turn it stands at on the canvas.
void numeralObjects(const DisplayObject& o, double turn,
                    std::vector<std::pair<const DisplayObject*, double>>& out) {
  turn += o.rotation();
  if (o.art() && !numeralsIn(o.art()->svg()).empty()) out.push_back({&o, turn});
  for (size_t i = 0; i < o.childCount(); ++i) numeralObjects(o.childAt(i), turn, out);
}

TEST(Numerals, TheSpinnersAndTheFindPlaceWheelStandOutAndStandUpright) {
  test::StoryWorld w;
  w.toMainMenu();
  w.game.store().setValFN(ProgressStore::kPage, 700);
  // The board with its spinner grown, and the find-place wheel while it turns and at its end.
  const std::pair<const char*, std::vector<double>> screens[] = {{"Page1", {0.1, 1.0}},
                                                                 {"FindPlace", {0.1, 1.0, 1.8}}};
  for (const auto& [screen, times] : screens) {
    w.game.router().show(screen);
    w.h.frame();
    if (std::string(screen) == "Page1") w.h.tap("Activate");
    std::size_t seen = 0;
    double at = 0;
    for (double t : times) {
      w.h.wait(t - at);
      at = t;
      ASSERT_EQ(w.h.screen(), screen);
      std::vector<std::pair<const DisplayObject*, double>> objects;
      numeralObjects(w.rt.stage().screenLayer(), 0, objects);
      for (const auto& [object, turn] : objects) {
        EXPECT_NEAR(std::remainder(turn, 360), 0, 1e-6)
            << screen << " " << object->name() << " at " << t << " s";
        for (const Numeral& n : numeralsIn(object->art()->svg())) {
          const std::string what = std::string(screen) + " " + object->name() + " " + n.digits;
          ++seen;
          EXPECT_NEAR(std::remainder(n.turn, 360), 0, 1e-6) << what << " is turned";
          ASSERT_FALSE(n.fill.empty()) << what;
          ASSERT_FALSE(n.ground.empty()) << what << " lies on no shape";
          EXPECT_GE(contrast(n.fill, n.ground), 3) << what << ": " << n.fill << " on " << n.ground
                                                   << " is " << contrast(n.fill, n.ground) << ":1";
        }
      }
    }
    EXPECT_GE(seen, 6u) << screen;  // at least the six numbers of the spinner
  }
}

}  // namespace
}  // namespace md
