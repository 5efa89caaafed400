#include "shell/read_along.h"

#include "platform/scene/text_object.h"

namespace md {
namespace {
// Below this the voice is no longer heard.
constexpr double kHeard = 0.05;
}  // namespace

int wordAt(const std::vector<TimedWord>& words, double seconds) {
  int lit = 0;
  for (std::size_t i = 0; i < words.size() && words[i].start <= seconds; ++i) {
    lit = static_cast<int>(i) + 1;
  }
  if (lit == static_cast<int>(words.size()) && lit > 0 && seconds >= words.back().end) return 0;
  return lit;
}

ReadAlong::ReadAlong(Runtime& rt, const Sounds& sounds) : rt_(rt), sounds_(sounds) {
  rt_.onFrameEnd(HandlerKey{this, 0, Event::FrameEnd}, [this] { follow(); });
}

ReadAlong::~ReadAlong() { rt_.remove(HandlerKey{this, 0, Event::FrameEnd}); }

void ReadAlong::follow() {
  const Audio& audio = rt_.audio();
  const auto plays = audio.playing();
  rt_.stage().root().forEach([&](DisplayObject& o) {
    if (o.kind() != Kind::Text) return;
    auto& text = static_cast<TextObject&>(o);
    if (text.voice().empty() || !text.readsAlong()) return;
    int lit = 0;
    for (auto p = plays.rbegin(); p != plays.rend(); ++p) {
      if (p->asset != text.voice() || p->volume < kHeard || sounds_.fading(p->id)) continue;
      if (const SoundAsset* asset = audio.asset(p->asset)) {
        lit = wordAt(asset->words, audio.elapsed(p->id));
      }
      break;
    }
    text.setLitWord(lit);
  });
}

}  // namespace md
