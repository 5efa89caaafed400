#include "voice_settings.h"

#include <sstream>

namespace md::tools {

VoiceSettings piperSettings(std::string voice, std::string pronunciations) {
  VoiceSettings s;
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
  if (!s.pronunciations.empty()) {
    out << "tries " << s.paceTries << "\npronunciations\n" << s.pronunciations;
  }
  return out.str();
}

}  // namespace md::tools
