#include <benchmark/benchmark.h>

#include "platform/audio/sim_audio.h"
#include "platform/runtime/runtime.h"

namespace md {
namespace {

// One frame's update with many tweens running on many objects.
void BM_FrameWithRunningTweens(benchmark::State& state) {
  SimAudio audio{SoundManifest{}};
  Runtime rt(audio, 1);
  const int n = static_cast<int>(state.range(0));
  auto& layer = rt.stage().screenLayer();
  for (int i = 0; i < n; ++i) {
    auto& o = layer.addChild(std::make_unique<DisplayObject>("o" + std::to_string(i)));
    // Long enough never to finish while measured.
    rt.tweener().start(tween(o).moveTo({1000, 700}, 1e9, ease::cubicInOut));
  }
  for (auto _ : state) rt.frame();
  state.counters["tweens"] = static_cast<double>(rt.tweener().tweenCount());
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
