// Frame cost of the story's masked views on SDL's software renderer (the one shots use): the
// spyglass held with its lens over the skunk's grass (`DragMovie` through `DragMask`) and the
// flashlight held below the bush (the garden and the raccoon through `Mask` and `SoftMask`),
// each posed by its own page on its real scene, against the same frame with the view hidden.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/game/story_world.h"
#include "platform/display/offscreen.h"

namespace md {
namespace {

struct View {
  const char* label;
  const char* page;
  const char* item;
  Point to;
  std::vector<std::string> shown;
};

const View kViews[] = {
    {"page 1600, the lens over the grass", "Page1600", "Spyglass", {1017, 565}, {"DragMovie"}},
    {"page 2100, the beam on the bush",
     "Page2100",
     "Flashlight",
     {600, 760},
     {"Racoon", "Lamplight"}},
};

// The headless program on the view's page with its item held, every fade done.
std::unique_ptr<test::StoryWorld> holdView(const View& v) {
  auto w = std::make_unique<test::StoryWorld>();
  w->holdOnPage(v.page, v.item, v.to);
  return w;
}

void BM_DrawPageView(benchmark::State& state) {
  const View& v = kViews[state.range(0)];
  const bool shown = state.range(1) != 0;
  auto w = holdView(v);
  for (const auto& o : v.shown) w->h.object(o).setVisible(shown);
  OffscreenRenderer off(1152, 768);
  off.draw(w->rt.stage());
  for (auto _ : state) {
    off.draw(w->rt.stage());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(v.label) + (shown ? ", view shown" : ", view hidden"));
}
BENCHMARK(BM_DrawPageView)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
