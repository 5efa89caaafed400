#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/harness/program.h"
#include "platform/runtime/runtime.h"
#include "platform/store/key_value_store.h"

namespace md {

class HarnessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Drives a headless run the way a child would: touches, waiting, the lifecycle; and looks at
// the screen, the objects, the store and the sounds. The simulator reads its script through
// `execute`; scenario tests call the steps directly. Failed steps throw HarnessError.
class Harness {
 public:
  Harness(Runtime& rt, KeyValueStore& store, Program& program);

  // Writes a PNG of the current frame; without it `shot` is an error.
  void setShot(std::function<void(const std::filesystem::path&)> shot) { shot_ = std::move(shot); }
  // While waiting, lets the frames that the runtime says change nothing pass unrun, as the
  // device program does when it sleeps: for checking that this changes nothing a script sees.
  void skipQuietFrames(bool on) { skipQuiet_ = on; }

  void frame() { rt_.frame(); }
  void wait(double seconds);
  void untilScreen(const std::string& label, double seconds);
  void untilQuiet(const std::string& asset, double seconds);

  // The primary touch, delivered at the next frame.
  void press(Point p);
  void move(Point p);
  void release(Point p);
  void tap(const std::string& path);
  void drag(const std::string& path, Point to, double seconds = 0.5);
  void hold(const std::string& path, Point to, double seconds = 0.5);
  void swipe(const std::string& path, int direction);
  void deactivate() { rt_.deactivate(); }
  void activate() { rt_.activate(); }
  void queueRandom(double r) { rt_.random().queue(r); }

  std::string screen() const { return program_.screenLabel(); }
  DisplayObject& object(const std::string& path) const;
  double get(const std::string& path, const std::string& prop) const;
  std::optional<std::int64_t> stored(const std::string& key) const { return store_.get(key); }
  double var(const std::string& name) const;
  // The plays sounding now, oldest first, as ASSET:VOLUME, or "-".
  std::string playing() const;
  bool sounding(const std::string& asset) const;
  // The object's bounds in canvas units; throws when it is hidden or has no art.
  Rect bounds(const std::string& path) const;
  // The point a touch on the object uses: a point of its own art on the screen where no other
  // art that takes a press lies above it; the centre of its bounds (of their part on the screen)
  // where that holds, else the nearest such point. Throws when there is none: off the screen,
  // no visible art, or covered by other art (which it names).
  Point pointOn(const std::string& path) const;

  // One line of the simulator's script. Prints what a query prints; returns false after
  // printing an error line.
  bool execute(const std::string& line, std::ostream& out);

  static std::string formatNumber(double v);

 private:
  void frames(int n);
  // Runs the next frame, or lets quiet frames pass first, but never past frame `last`.
  void step(std::uint64_t last);
  void stroke(const std::string& path, Point to, double seconds, bool lift);

  Runtime& rt_;
  KeyValueStore& store_;
  Program& program_;
  std::function<void(const std::filesystem::path&)> shot_;
  bool skipQuiet_ = false;
};

}  // namespace md
