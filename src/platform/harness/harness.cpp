#include "platform/harness/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/scene/clip.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/stage.h"
#include "platform/scene/text_object.h"

namespace md {
namespace {

constexpr int kPrimaryFinger = 0;
// A day of virtual time: any longer wait is a mistake in the script, and its frames would still
// be counted exactly.
constexpr double kLongestWait = 24 * 60 * 60;
// Far beyond the canvas on every side, yet small enough for any arithmetic on a point.
constexpr double kFarthest = 1e6;

int framesFor(double seconds) {
  if (!(seconds >= 0) || !(seconds <= kLongestWait)) {
    throw HarnessError("a time must be a number of seconds from 0 to " +
                       Harness::formatNumber(kLongestWait));
  }
  return static_cast<int>(std::lround(seconds * Runtime::kFramesPerSecond));
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A plain decimal, as a person writes one: an optional minus, digits, and an optional point
// followed by digits. No hexadecimal, no exponent, no infinity.
double parseNumber(const std::string& s) {
  const size_t digits = s.find_first_not_of("0123456789", s[0] == '-' ? 1 : 0);
  const size_t whole = s[0] == '-' ? 1 : 0;
  bool plain = digits != whole;
  if (plain && digits != std::string::npos) {
    plain = s[digits] == '.' && digits + 1 < s.size() &&
            s.find_first_not_of("0123456789", digits + 1) == std::string::npos;
  }
  if (!plain || s.size() > 32) throw HarnessError("not a number: " + s);
  return std::stod(s);
}

double parseCoordinate(const std::string& s) {
  const double v = parseNumber(s);
  if (std::abs(v) > kFarthest) {
    throw HarnessError("a point lies within " + Harness::formatNumber(kFarthest) +
                       " canvas units of the canvas: " + s);
  }
  return v;
}

// An error line shows what the script said, but never a raw control byte that a terminal or
// a log would act on.
std::string printable(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The name a script knows an object by: its own, or that of the nearest named object holding it.
std::string nameOf(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (!p->name().empty()) return p->name();
  }
  return "unnamed art";
}

}  // namespace

Harness::Harness(Runtime& rt, KeyValueStore& store, Program& program)
    : rt_(rt), store_(store), program_(program) {}

std::string Harness::formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void Harness::step(std::uint64_t last) {
  if (skipQuiet_) {
    const std::uint64_t next = std::min(rt_.nextChange(), last + 1);
    if (next > rt_.frames() + 1) rt_.skip(next - rt_.frames() - 1);
    if (rt_.frames() >= last) return;
  }
  rt_.frame();
}

void Harness::frames(int n) {
  const std::uint64_t last = rt_.frames() + static_cast<std::uint64_t>(n);
  while (rt_.frames() < last) step(last);
}

void Harness::wait(double seconds) { frames(framesFor(seconds)); }

void Harness::untilScreen(const std::string& label, double seconds) {
  const std::uint64_t last = rt_.frames() + static_cast<std::uint64_t>(framesFor(seconds));
  while (program_.screenLabel() != label) {
    if (rt_.frames() >= last) {
      throw HarnessError("screen " + label + " not shown within " + formatNumber(seconds) +
                         " s (showing " + program_.screenLabel() + ")");
    }
    step(last);
  }
}

bool Harness::sounding(const std::string& asset) const {
  for (const auto& p : rt_.audio().playing()) {
    if (p.asset == asset) return true;
  }
  return false;
}

void Harness::untilQuiet(const std::string& asset, double seconds) {
  const std::uint64_t last = rt_.frames() + static_cast<std::uint64_t>(framesFor(seconds));
  // A misspelt name would be quiet at once, and the script would go on as if the sound had ended.
  if (!rt_.audio().hasAsset(asset)) throw HarnessError("no sound " + asset);
  while (sounding(asset)) {
    if (rt_.frames() >= last)
      throw HarnessError(asset + " still sounding after " + formatNumber(seconds) + " s");
    step(last);
  }
}

void Harness::press(Point p) { rt_.input().touchDown(kPrimaryFinger, p); }
void Harness::move(Point p) { rt_.input().touchMove(kPrimaryFinger, p); }
void Harness::release(Point p) { rt_.input().touchUp(kPrimaryFinger, p); }

DisplayObject& Harness::object(const std::string& path) const {
  if (path.empty()) throw HarnessError("an empty path");
  if (path.front() == '.' || path.back() == '.' || path.find("..") != std::string::npos) {
    throw HarnessError("a path is names joined by single dots: " + path);
  }
  Stage& stage = rt_.stage();
  DisplayObject* o = findPath(stage.screenLayer(), path);
  if (!o) o = findPath(stage.controlsLayer(), path);
  if (!o) throw HarnessError("no object " + path + " on screen " + program_.screenLabel());
  return *o;
}

Rect Harness::bounds(const std::string& path) const {
  DisplayObject& o = object(path);
  if (!o.shown()) throw HarnessError(path + " is hidden");
  const auto box = o.bounds();
  if (!box) throw HarnessError(path + " has no art");
  return *box;
}

Point Harness::pointOn(const std::string& path) const {
  const DisplayObject& o = object(path);
  const Rect box = bounds(path);
  // A finger reaches only what lies on the screen.
  const double left = std::max(box.x, 0.0), top = std::max(box.y, 0.0);
  const double right = std::min(box.right(), Stage::kWidth);
  const double bottom = std::min(box.bottom(), Stage::kHeight);
  if (left >= right || top >= bottom) throw HarnessError(path + " is off the canvas");
  const Rect onScreen{left, top, right - left, bottom - top};
  // A finger touches what it sees: a point of the object's own art where no other art that
  // takes a press lies above it.
  const Stage& stage = rt_.stage();
  auto touches = [&](Point p) {
    const DisplayObject* touched = stage.touchedAt(p, o);
    return touched && o.contains(*touched);
  };
  // The centre of what shows of it; for art wholly on the screen, the centre of its bounds.
  const Point centre = onScreen.centre();
  if (touches(centre)) return centre;
  // Elsewhere on its art on the screen, as near that centre as may be.
  constexpr int kSteps = 32;
  std::optional<Point> best, nearestCovered;
  double bestDistance = 0, coveredDistance = 0;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const Point p{onScreen.x + onScreen.width * (i + 0.5) / (kSteps + 1),
                    onScreen.y + onScreen.height * (j + 0.5) / (kSteps + 1)};
      const double d = std::hypot(p.x - centre.x, p.y - centre.y);
      if ((best && d >= bestDistance) || !artUnderPointIn(o, p, nullptr, false)) continue;
      if (touches(p)) {
        best = p;
        bestDistance = d;
      } else if (!nearestCovered || d < coveredDistance) {
        nearestCovered = p;
        coveredDistance = d;
      }
    }
  }
  if (best) return *best;
  if (nearestCovered) {
    throw HarnessError(path + " is covered by " + nameOf(*stage.touchedAt(*nearestCovered, o)));
  }
  const bool wholly =
      box.x >= 0 && box.y >= 0 && box.right() <= Stage::kWidth && box.bottom() <= Stage::kHeight;
  throw HarnessError(path + (wholly ? " has no visible art" : " is off the canvas"));
}

void Harness::tap(const std::string& path) {
  const Point p = pointOn(path);
  press(p);
  rt_.frame();
  release(p);
}

void Harness::stroke(const std::string& path, Point to, double seconds, bool lift) {
  const Point from = pointOn(path);
  const int n = std::max(1, framesFor(seconds));
  press(from);
  rt_.frame();
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    rt_.frame();
  }
  if (lift) release(to);
}

void Harness::drag(const std::string& path, Point to, double seconds) {
  stroke(path, to, seconds, true);
}

void Harness::hold(const std::string& path, Point to, double seconds) {
  stroke(path, to, seconds, false);
}

void Harness::swipe(const std::string& path, int direction) {
  if (direction < -1 || direction > 1) throw HarnessError("a swipe's direction is 1, -1 or 0");
  const Point from = pointOn(path);
  // A quick flick of 200 units: sideways, or upwards for no horizontal direction.
  const Point to =
      direction == 0 ? Point{from.x, from.y - 200} : Point{from.x + 200.0 * direction, from.y};
  constexpr int kFrames = 6;
  press(from);
  rt_.frame();
  for (int i = 1; i <= kFrames; ++i) {
    const double t = static_cast<double>(i) / kFrames;
    move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    rt_.frame();
  }
  release(to);
}

double Harness::get(const std::string& path, const std::string& prop) const {
  DisplayObject& o = object(path);
  if (prop == "x") return o.x();
  if (prop == "y") return o.y();
  if (prop == "rotation") return o.rotation();
  if (prop == "scaleX") return o.scaleX();
  if (prop == "scaleY") return o.scaleY();
  if (prop == "alpha") return o.alpha();
  if (prop == "visible") return o.visible() ? 1 : 0;
  if (prop == "index") return o.index();
  if (prop == "frame") {
    if (o.kind() != Kind::Clip) throw HarnessError(path + " is not a clip and has no frame");
    return static_cast<Clip&>(o).currentFrame();
  }
  if (prop == "word") {
    if (o.kind() != Kind::Text) throw HarnessError(path + " is not a text and has no words");
    return static_cast<TextObject&>(o).litWord();
  }
  throw HarnessError("unknown property " + prop);
}

double Harness::var(const std::string& name) const {
  auto v = program_.value(name);
  if (!v) throw HarnessError("no run-time value " + name);
  return *v;
}

std::string Harness::playing() const {
  std::string out;
  for (const auto& p : rt_.audio().playing()) {
    char vol[32];
    std::snprintf(vol, sizeof vol, "%.2f", p.volume);
    if (!out.empty()) out += ' ';
    out += p.asset + ":" + vol;
  }
  return out.empty() ? "-" : out;
}

bool Harness::execute(const std::string& line, std::ostream& out) {
  const auto w = words(line);
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& c = w[0];
  auto need = [&](size_t min, size_t max) {
    if (w.size() < min + 1 || w.size() > max + 1)
      throw HarnessError("wrong number of words for " + c);
  };
  auto point = [&](size_t at) { return Point{parseCoordinate(w[at]), parseCoordinate(w[at + 1])}; };
  try {
    if (c == "wait") {
      need(1, 1);
      wait(parseNumber(w[1]));
    } else if (c == "until" && w.size() > 1 && w[1] == "screen") {
      need(3, 3);
      untilScreen(w[2], parseNumber(w[3]));
    } else if (c == "until" && w.size() > 1 && w[1] == "quiet") {
      need(3, 3);
      untilQuiet(w[2], parseNumber(w[3]));
    } else if (c == "press" || c == "move" || c == "release") {
      need(2, 2);
      const Point p = point(1);
      c == "press" ? press(p) : c == "move" ? move(p) : release(p);
    } else if (c == "tap") {
      need(1, 1);
      tap(w[1]);
    } else if (c == "drag" || c == "hold") {
      need(3, 4);
      const double s = w.size() > 4 ? parseNumber(w[4]) : 0.5;
      c == "drag" ? drag(w[1], point(2), s) : hold(w[1], point(2), s);
    } else if (c == "swipe") {
      need(2, 2);
      const double d = parseNumber(w[2]);
      if (d != -1 && d != 0 && d != 1) throw HarnessError("a swipe's direction is 1, -1 or 0");
      swipe(w[1], static_cast<int>(d));
    } else if (c == "deactivate" || c == "activate") {
      need(0, 0);
      c == "deactivate" ? deactivate() : activate();
    } else if (c == "random") {
      need(1, 1);
      const double r = parseNumber(w[1]);
      if (r < 0 || r >= 1) throw HarnessError("a random draw lies in [0, 1)");
      queueRandom(r);
    } else if (c == "screen") {
      need(0, 0);
      out << screen() << '\n';
    } else if (c == "get") {
      need(2, 2);
      out << formatNumber(get(w[1], w[2])) << '\n';
    } else if (c == "bounds") {
      need(1, 1);
      const Rect b = bounds(w[1]);
      out << formatNumber(b.x) << ' ' << formatNumber(b.y) << ' ' << formatNumber(b.width) << ' '
          << formatNumber(b.height) << '\n';
    } else if (c == "store") {
      need(1, 1);
      const auto v = stored(w[1]);
      out << (v ? std::to_string(*v) : "none") << '\n';
    } else if (c == "var") {
      need(1, 1);
      out << formatNumber(var(w[1])) << '\n';
    } else if (c == "playing") {
      need(0, 0);
      out << playing() << '\n';
    } else if (c == "shot") {
      need(1, 1);
      if (!shot_) throw HarnessError("shot: this build has no renderer");
      shot_(w[1]);
    } else {
      throw HarnessError("unknown command " + c);
    }
  } catch (const std::exception& e) {
    out << "error: " << printable(e.what()) << '\n';
    return false;
  }
  out.flush();
  return true;
}

}  // namespace md
