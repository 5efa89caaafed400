#pragma once

#include <memory>
#include <string>

#include "platform/audio/sim_audio.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/clip.h"
#include "platform/scene/drawing.h"

namespace md::test {

// A drawing of a filled rectangle covering [x, x+w) x [y, y+h) in local units.
inline std::shared_ptr<const Drawing> rectDrawing(double x, double y, double w, double h) {
  const std::string vb = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                         " " + std::to_string(h);
  return Drawing::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='" + vb + "'><rect x='" +
                              std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
                              std::to_string(w) + "' height='" + std::to_string(h) +
                              "' fill='#c33'/></svg>",
                          "rect");
}

// A clip with one frame: a rectangle of the given size with its top-left at the origin.
inline std::unique_ptr<Clip> box(const std::string& name, double w = 100, double h = 100) {
  auto c = std::make_unique<Clip>(name);
  c->addFrame(rectDrawing(0, 0, w, h));
  return c;
}

template <class T = DisplayObject>
T& add(DisplayObject& parent, std::unique_ptr<T> child, double x = 0, double y = 0) {
  T& c = static_cast<T&>(parent.addChild(std::move(child)));
  c.setPosition({x, y});
  return c;
}

inline SoundManifest manifest() {
  return SoundManifest({{"Chimes", "Chimes.ogg", 1.5, {}},
                        {"Blip", "Blip.ogg", 0.25, {}},
                        {"Song", "Song.ogg", 30, {}},
                        {"Silence", "Silence.ogg", 0, {}},
                        // Three spoken words: "Here we go."
                        {"Words", "Words.ogg", 2, {{0.2, 0.5}, {0.5, 0.9}, {1.3, 1.7}}}});
}

// A runtime on simulated sound, with a helper to run whole seconds of frames.
struct World {
  SimAudio audio{manifest()};
  Runtime rt{audio, 7};
  DisplayObject& screen() { return rt.stage().screenLayer(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame();
  }
  void seconds(double s) { frames(static_cast<int>(s * Runtime::kFramesPerSecond + 0.5)); }
};

}  // namespace md::test
