#include "shell/read_along.h"

#include <limits>

#include "platform/scene/text_object.h"

namespace md {
int wordAt(const std::vector<TimedWord>& words, double seconds) {
  int lit = 0;
  for (std::size_t i = 0; i < words.size() && words[i].start <= seconds; ++i) {
    lit = static_cast<int>(i) + 1;
  }
  if (lit == static_cast<int>(words.size()) && lit > 0 && seconds >= words.back().end) return 0;
  return lit;
}

double nextWordChange(const std::vector<TimedWord>& words, double seconds) {
  for (const TimedWord& w : words) {
    if (w.start > seconds) return w.start;
  }
  return !words.empty() && words.back().end > seconds ? words.back().end
                                                      : std::numeric_limits<double>::infinity();
}

ReadAlong::ReadAlong(Runtime& rt, const Sounds& sounds) : rt_(rt), sounds_(sounds) {
  rt_.onFrameEnd(HandlerKey{this, 0, Event::FrameEnd}, [this] { follow(); });
}

ReadAlong::~ReadAlong() { rt_.remove(HandlerKey{this, 0, Event::FrameEnd}); }

void ReadAlong::follow() {
  const Audio& audio = rt_.audio();
  const PlayId voice = sounds_.voice();
  const SoundAsset* asset = nullptr;
  double heardFor = 0;
  if (voice && heard(audio, voice) && !sounds_.fading(voice)) {
    asset = audio.asset(sounds_.voiceAsset());
    heardFor = audio.elapsed(voice);
  }
  const int lit = asset ? wordAt(asset->words, heardFor) : 0;
  // Between the voice's word times only a frame that runs for another reason (a voice started,
  // stopped or faded) changes what is lit.
  rt_.nothingUntil(asset ? rt_.now() + nextWordChange(asset->words, heardFor) - heardFor
                         : Runtime::kForever);
  rt_.stage().root().forEach([&](DisplayObject& o) {
    if (o.kind() != Kind::Text) return;
    auto& text = static_cast<TextObject&>(o);
    if (text.voice().empty() || !text.readsAlong()) return;
    text.setLitWord(asset && text.voice() == asset->name ? lit : 0);
  });
}

}  // namespace md
