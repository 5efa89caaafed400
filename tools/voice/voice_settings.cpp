#include "voice_settings.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace md::tools {

VoiceSettings piperSettings(std::string voice, std::string pronunciations,
                            const std::string& script) {
  VoiceSettings s;
  // FNV-1a: the same on every machine, so recordings copied from another build stay current.
  std::uint64_t digest = 14695981039346656037ull;
  for (unsigned char c : script) digest = (digest ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  s.speaker = std::string("piper_speak.py ") + hex;
  s.voice = std::move(voice);
  s.pronunciations = std::move(pronunciations);
  s.stretch = 1.9;
  s.leastStretch = 0.7;
  s.mostStretch = 2.8;
  // Its pace answers a stretch less than in proportion, and a little differently each time.
  s.paceTries = 5;
  return s;
}

std::string describe(const VoiceSettings& s) {
  std::ostringstream out;
  out << "voice " << s.voice << "\npace " << s.wordsPerSecond << " words a second\nstretch "
      << s.stretch << " from " << s.leastStretch << " to " << s.mostStretch << "\npauses "
      << s.phrasePause << " s and " << s.sentencePause << " s, times " << s.leastPauseScale
      << " to " << s.mostPauseScale << "\nroom " << s.room << " s\ntail " << s.tail
      << " s, fading over " << s.fade << " s\nlevel " << s.levelDb << " dBFS\nceiling "
      << s.peakCeilingDb << " dBFS\nhighpass " << s.highpassHz << " Hz\nrate " << s.sampleRate
      << "\nfinishing " << s.finishing << "\n";
  // Festival's record stays as it was, so its recordings are still current.
  if (!s.speaker.empty()) {
    out << "tries " << s.paceTries << "\nspeaker " << s.speaker << "\npronunciations\n"
        << s.pronunciations;
  }
  return out.str();
}

}  // namespace md::tools
