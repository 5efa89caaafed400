#include "voice_settings.h"

#include <sstream>

namespace md::tools {

std::string describe(const VoiceSettings& s) {
  std::ostringstream out;
  out << "voice " << s.voice << "\npace " << s.wordsPerSecond << " words a second\nstretch "
      << s.stretch << " from " << s.leastStretch << " to " << s.mostStretch << "\npauses "
      << s.phrasePause << " s and " << s.sentencePause << " s, times " << s.leastPauseScale
      << " to " << s.mostPauseScale << "\nroom " << s.room << " s\ntail " << s.tail
      << " s, fading over " << s.fade << " s\nlevel " << s.levelDb << " dBFS\nceiling "
      << s.peakCeilingDb << " dBFS\nhighpass " << s.highpassHz << " Hz\nrate " << s.sampleRate
      << "\nfinishing " << s.finishing << "\n";
  if (!s.pronunciations.empty()) out << "pronunciations\n" << s.pronunciations;
  return out.str();
}

}  // namespace md::tools
