#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "platform/scene/scene_file.h"
#include "platform/scene/stage.h"

namespace md {
namespace {

const char* kBlob =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-60 -60 120 120'>"
    "<path d='M-50 0 C-50 -40 50 -40 50 0 C50 40 -50 40 -50 0Z' fill='#e8594a' stroke='#b53a2e' "
    "stroke-width='6'/></svg>";

// The art-under-a-point test on a screen of 500 drawn objects, some nested and turned.
void BM_ArtUnderPoint500(benchmark::State& state) {
  Stage stage;
  auto drawing = Drawing::fromSvg(kBlob, "blob");
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(0, 1152), y(0, 768), r(0, 360);
  DisplayObject* parent = &stage.screenLayer();
  for (int i = 0; i < 500; ++i) {
    auto c = std::make_unique<Clip>("o" + std::to_string(i));
    c->addFrame(drawing);
    c->setPosition({x(rng), y(rng)});
    c->setRotation(r(rng));
    // Every tenth object starts a group holding the next few.
    DisplayObject& added = parent->addChild(std::move(c));
    if (i % 10 == 0) parent = &stage.screenLayer();
    if (i % 10 == 5) parent = &added;
  }
  std::vector<Point> points;
  for (int i = 0; i < 64; ++i) points.push_back({x(rng), y(rng)});
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stage.artUnderPoint(points[i++ % points.size()]));
  }
}
BENCHMARK(BM_ArtUnderPoint500)->Unit(benchmark::kMicrosecond);

// Loading a scene file of 100 objects whose drawings are already loaded.
void BM_LoadScene100(benchmark::State& state) {
  std::ostringstream json;
  json << R"({"name": "Bench", "children": [)";
  for (int i = 0; i < 100; ++i) {
    if (i) json << ",";
    json << R"({"name": "o)" << i << R"(", "frames": ["square.svg", "dot.svg"], "x": )" << i * 11
         << R"(, "y": )" << (i * 7) % 768 << R"(, "rotation": )" << i << R"(, "alpha": 0.9})";
  }
  json << "]}";
  DrawingLibrary drawings(std::string(MD_FIXTURE_DIR) + "/art");
  SceneLoader loader(std::string(MD_FIXTURE_DIR) + "/scenes", drawings);
  const std::string text = json.str();
  loader.parse(text, "bench.json");  // drawings loaded once, as on any later visit
  for (auto _ : state) benchmark::DoNotOptimize(loader.parse(text, "bench.json"));
}
BENCHMARK(BM_LoadScene100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
