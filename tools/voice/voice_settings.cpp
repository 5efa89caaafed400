#include "voice_settings.h"

#include <sstream>

namespace md::tools {

std::string describe(const VoiceSettings& s) {
  std::ostringstream out;
  out << "voice " << s.voice << "\nstretch " << s.stretch << "\nlevel " << s.levelDb << " dBFS\n"
      << "ceiling " << s.peakCeilingDb << " dBFS\nsilence " << s.silenceDb << " dB\nhighpass "
      << s.highpassHz << " Hz\nrate " << s.sampleRate << "\nfinishing " << s.finishing << "\n";
  return out.str();
}

}  // namespace md::tools
