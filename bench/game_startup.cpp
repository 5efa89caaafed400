// The cost of a start: every scene and drawing loaded and every screen checked, up to the
// intro on screen; and the cost of entering the wardrobe, the screen with the most drawings.
#include <benchmark/benchmark.h>

#include "platform/audio/sim_audio.h"
#include "platform/store/memory_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"

namespace md {
namespace {

void BM_StartUpToTheIntro(benchmark::State& state) {
  for (auto _ : state) {
    GameAssets assets;  // a fresh drawing library: nothing cached from an earlier start
    SimAudio audio{assets.sounds};
    Runtime rt{audio, 1};
    MemoryStore store;
    Game game(rt, store, assets.scenes);
    game.start();
    rt.frame();
  }
}
BENCHMARK(BM_StartUpToTheIntro)->Unit(benchmark::kMillisecond);

void BM_EnterTheWardrobe(benchmark::State& state) {
  GameAssets assets;
  SimAudio audio{assets.sounds};
  Runtime rt{audio, 1};
  MemoryStore store;
  Game game(rt, store, assets.scenes);
  game.start();
  for (auto _ : state) {
    game.router().show("Page3");
    rt.frame();
    game.router().show("MainMenu");
    rt.frame();
  }
}
BENCHMARK(BM_EnterTheWardrobe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
