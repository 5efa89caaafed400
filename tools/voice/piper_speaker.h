#pragma once

#include <filesystem>
#include <string>

#include "festival_speaker.h"
#include "voice_settings.h"

namespace md::tools {

// Speaks with a Piper voice through tools/voice/piper_speak.py, run by the Python of the build's
// own environment, and finishes the recording as festival's are. Nothing runs through a shell;
// the text reaches the script in a file of its own.
struct PiperVoiceFiles {
  std::filesystem::path python;          // the environment's interpreter, with piper-tts in it
  std::filesystem::path script;          // piper_speak.py
  std::filesystem::path model;           // the voice's .onnx, its .onnx.json beside it
  std::filesystem::path pronunciations;  // how the names are said, phones by word
};

class PiperSpeaker {
 public:
  PiperSpeaker(VoiceSettings settings, PiperVoiceFiles files)
      : settings_(std::move(settings)), files_(std::move(files)) {}

  // Writes the finished recording of `text` to `wav`, at the settings' pace, and when each word
  // is spoken in it to `words`. Throws with the script's own message.
  void speak(const std::string& text, const std::filesystem::path& wav,
             const std::filesystem::path& words) const;

 private:
  std::vector<Utterance> speakAt(const std::string& text, double stretch,
                                 const std::filesystem::path& work) const;

  VoiceSettings settings_;
  PiperVoiceFiles files_;
};

// The voice's name as its model file gives it: ".../en_GB-cori-high.onnx" is "en_GB-cori-high".
std::string piperVoiceName(const std::filesystem::path& model);

}  // namespace md::tools
