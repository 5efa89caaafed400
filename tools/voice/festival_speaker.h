#pragma once

#include <filesystem>
#include <string>

#include "voice_settings.h"

namespace md::tools {

// Speaks with festival's text2wave and finishes the recording with sox. Both run without a
// shell; the text reaches text2wave in a file of its own, so no text can change a command.
class FestivalSpeaker {
 public:
  explicit FestivalSpeaker(VoiceSettings settings) : settings_(std::move(settings)) {}

  // Writes the finished recording of `text` to `wav`. Throws naming the failing command.
  void speak(const std::string& text, const std::filesystem::path& wav) const;

 private:
  VoiceSettings settings_;
};

// The levels sox reports for a recording.
struct Levels {
  double rmsDb = 0;
  double peakDb = 0;
};

// Trims the silence at both ends of `raw`, brings it to the settings' rate and RMS level
// without clipping, and writes it to `wav` as 16-bit mono. `work` is a folder for the steps.
void finishSpeech(const std::filesystem::path& raw, const std::filesystem::path& wav,
                  const VoiceSettings& settings, const std::filesystem::path& work);

// Measures a recording with `sox FILE -n stats`.
Levels measure(const std::filesystem::path& wav);

}  // namespace md::tools
