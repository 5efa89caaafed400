#pragma once

#include <vector>

#include "platform/audio/sound_manifest.h"
#include "platform/runtime/runtime.h"
#include "shell/sounds.h"

namespace md {

// Lights each printed word while the voice says it. The texts a narration reads aloud (a page's
// words, a caption, a question) follow the voice, the narration the foreground channel took
// last: from its start, through a replay from its first word, dark again once it has ended,
// been stopped, begun to fade, or another narration has taken its place. Runs at the end of
// every frame, after whatever the frame started or stopped.
class ReadAlong {
 public:
  ReadAlong(Runtime& rt, const Sounds& sounds);
  ~ReadAlong();
  ReadAlong(const ReadAlong&) = delete;
  ReadAlong& operator=(const ReadAlong&) = delete;

  void follow();

 private:
  Runtime& rt_;
  const Sounds& sounds_;
};

// The word lit `seconds` into a recording with these timed words, 1-based, 0 for none. A word
// stays lit through the pause after it, until the next begins; the last one until it ends.
int wordAt(const std::vector<TimedWord>& words, double seconds);
// When, `seconds` into the recording, the word lit next changes: the next word's start, or the
// last word's end; infinity when nothing changes any more.
double nextWordChange(const std::vector<TimedWord>& words, double seconds);

}  // namespace md
