// One frame's update on the board: while the spinner pulses, and during the wagon ride.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/audio/sim_audio.h"
#include "platform/harness/harness.h"
#include "platform/store/memory_store.h"
#include "shell/game.h"
#include "shell/game_assets.h"

namespace md {
namespace {

struct Board {
  GameAssets assets;
  SimAudio audio{assets.sounds};
  Runtime rt{audio, 1};
  MemoryStore store;
  std::unique_ptr<Game> game;
  std::unique_ptr<Harness> h;

  explicit Board(int square) {
    store.setAll({{"My_CurrentLocation", square},
                  {"My_CurrentPage", 1},
                  {"My_ShirtCount", 1},
                  {"My_ShirtSelection", 1},
                  {"My_LostPoster", 0}});
    game = std::make_unique<Game>(rt, store, assets.scenes);
    game->start();
    h = std::make_unique<Harness>(rt, store, *game);
    h->untilScreen("MainMenu", 5);
    game->router().show("Page1");
    h->frame();
  }
  // From square 1 with a count of 1: the landing on 2 starts the wagon ride.
  void startWagonRide() {
    h->tap("Activate");
    h->wait(1.6);
    h->queueRandom(0);
    h->swipe("SpinnerSwipe", 1);
    h->wait(3.1);
    h->untilQuiet("Say1", 3);
    h->wait(1.05);  // the hide sequence, then the landing
  }
};

void BM_FrameWhileTheSpinnerPulses(benchmark::State& state) {
  Board b(5);
  for (auto _ : state) b.rt.frame();
}
BENCHMARK(BM_FrameWhileTheSpinnerPulses)->Unit(benchmark::kMicrosecond);

// What the device's loop asks after each frame, to know how long it may sleep.
void BM_NextChangeWhileTheSpinnerPulses(benchmark::State& state) {
  Board b(5);
  for (auto _ : state) benchmark::DoNotOptimize(b.rt.nextChange());
}
BENCHMARK(BM_NextChangeWhileTheSpinnerPulses)->Unit(benchmark::kMicrosecond);

void BM_FrameDuringTheWagonRide(benchmark::State& state) {
  Board b(1);
  b.startWagonRide();
  for (auto _ : state) b.rt.frame();
}
// The ride lasts 4 s, 240 frames: every measured frame falls within it.
BENCHMARK(BM_FrameDuringTheWagonRide)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace md
