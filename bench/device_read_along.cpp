// What the read-along costs a frame of the window on SDL's software renderer, painting only what
// changed, on page 100 as its narration plays: a frame in which the lit word stays the same
// (nothing should be painted), a frame in which the next word lights (its marker made once, then
// kept), and the first lighting of a word, whose marker is made then.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/game/story_world.h"
#include "platform/display/offscreen.h"
#include "platform/scene/text_object.h"
#include "platform/scene/text_words.h"

namespace md {
namespace {

enum Frame { Unchanged, NextWord, FirstLighting };

void BM_ReadAlongFrame(benchmark::State& state) {
  const auto frame = static_cast<Frame>(state.range(0));
  test::StoryWorld w;
  w.toMainMenu();
  w.game.router().show("Page100");
  w.h.wait(1);
  auto& text = static_cast<TextObject&>(w.h.object("Text1"));
  const int words = static_cast<int>(printedWords(text.text()).size());
  OffscreenRenderer off(1152, 768);
  off.renderer().setRedrawChangesOnly(true);
  // Every word lit once, so that the markers are made, then the first again.
  for (int word = 1; word <= words; ++word) {
    text.setLitWord(word);
    off.renderer().drawFrame(w.rt.stage());
  }
  int word = 1;
  double size = text.fontSize();
  for (auto _ : state) {
    if (frame == FirstLighting) {
      // A marker not made before: the words a hair larger each time.
      state.PauseTiming();
      size += 1.0 / 64;
      text.setFontSize(size);
      text.setLitWord(0);
      off.renderer().drawFrame(w.rt.stage());
      state.ResumeTiming();
      text.setLitWord(word);
    } else if (frame == NextWord) {
      word = word % words + 1;
      text.setLitWord(word);
    }
    off.renderer().drawFrame(w.rt.stage());
    benchmark::ClobberMemory();
  }
  static const char* const kLabels[] = {"the same word lit", "the next word lit",
                                        "a word lit for the first time"};
  state.SetLabel(kLabels[frame]);
}
BENCHMARK(BM_ReadAlongFrame)
    ->Arg(Unchanged)
    ->Arg(NextWord)
    ->Arg(FirstLighting)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace md
