// Frame cost and screen build cost of the renderer on SDL's software renderer (the one shots
// use), with picture-book art: gradients, strokes, a full-canvas background.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/offscreen.h"
#include "platform/scene/clip.h"
#include "platform/scene/drawing.h"
#include "platform/scene/stage.h"

namespace md {
namespace {

const std::filesystem::path kArt = std::filesystem::path(MD_FIXTURE_DIR) / "render";
const char* const kProps[] = {"tree.svg", "flower.svg", "house.svg", "kite.svg"};

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A background and `count - 1` props in rows, some mirrored, turned or upright. Each drawing is
// its own object, so nothing is shared in the cache: every one is rasterised when cold.
struct Scene {
  Stage stage;
  std::vector<std::shared_ptr<const Drawing>> drawings;

  explicit Scene(int count, bool turned = true) {
    auto screen = std::make_unique<DisplayObject>("Screen");
    auto place = [&](const std::string& file, double x, double y) -> Clip& {
      drawings.push_back(Drawing::fromSvg(read(kArt / file), file));
      auto clip = std::make_unique<Clip>(file);
      clip->addFrame(drawings.back());
      clip->setPosition({x, y});
      return static_cast<Clip&>(screen->addChild(std::move(clip)));
    };
    place("background.svg", 0, 0);
    for (int i = 1; i < count; ++i) {
      const int column = (i - 1) % 10, row = (i - 1) / 10;
      Clip& c = place(kProps[i % 4], 80 + column * 110, 120 + row * 170);
      if (turned) c.setRotation((i * 37) % 60 - 30);
      if (i % 3 == 0) c.setScaleX(-1);
    }
    stage.setScreen(std::move(screen));
  }
};

void BM_DrawFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const bool turned = state.range(2) != 0;
  Scene scene(40, turned);
  OffscreenRenderer off(w, h);
  off.draw(scene.stage);
  for (auto _ : state) {
    off.draw(scene.stage);
    benchmark::ClobberMemory();
  }
  state.SetLabel("40 drawings, " + std::to_string(w) + " x " + std::to_string(h) +
                 (turned ? ", turned" : ", upright"));
}
// Art is cached under each object's transform, so once drawn a turned stage costs about what an
// upright one does.
BENCHMARK(BM_DrawFrame)
    ->Args({1152, 768, 1})
    ->Args({2304, 1536, 1})
    ->Args({1152, 768, 0})
    ->Args({2304, 1536, 0})
    ->Unit(benchmark::kMillisecond);

// The upright frame with `range(0)` props turning every frame: each new angle is one picture
// rasterised, under a budget that keeps dropping the old ones.
void BM_DrawFrameTurning(benchmark::State& state) {
  const int turning = static_cast<int>(state.range(0));
  Scene scene(40, false);
  DisplayObject& screen = scene.stage.screenLayer().childAt(0);
  OffscreenRenderer off(1152, 768);
  off.art().setBudget(std::size_t{64} << 20);
  off.draw(scene.stage);
  double angle = 0;
  for (auto _ : state) {
    angle += 1.7;
    for (int i = 1; i <= turning; ++i)
      screen.childAt(static_cast<size_t>(i * 7)).setRotation(angle);
    off.draw(scene.stage);
    benchmark::ClobberMemory();
  }
  state.SetLabel("40 drawings, " + std::to_string(turning) + " turning");
}
BENCHMARK(BM_DrawFrameTurning)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The same frame with a quarter of the props seen through a mask, applied on the CPU here.
void BM_DrawFrameWithMask(benchmark::State& state) {
  Scene scene(40);
  DisplayObject& screen = scene.stage.screenLayer().childAt(0);
  auto window = std::make_unique<Clip>("Window");
  window->addFrame(Drawing::fromSvg(read(kArt / "arch.svg"), "arch.svg"));
  window->setPosition({300, 300});
  window->setScale(2.5);
  DisplayObject& mask = screen.addChild(std::move(window));
  for (size_t i = 1; i < screen.childCount(); i += 4) screen.childAt(i).setMask(&mask);
  OffscreenRenderer off(1152, 768);
  off.draw(scene.stage);
  for (auto _ : state) {
    off.draw(scene.stage);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawFrameWithMask)->Unit(benchmark::kMillisecond);

// A screen's first frame: its art rasterised and uploaded (cold), or found in the cache from an
// earlier visit (warm).
void BM_BuildScreen(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  Scene scene(30);
  OffscreenRenderer off(1152, 768);
  off.draw(scene.stage);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      off.art().clear();
      state.ResumeTiming();
    }
    off.renderer().prepare(scene.stage);
    off.draw(scene.stage);
  }
  state.SetLabel(cold ? "30 drawings, cold" : "30 drawings, warm");
}
BENCHMARK(BM_BuildScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
