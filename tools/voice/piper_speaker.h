#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "speech_layout.h"

namespace md::tools {

// What speaks with a Piper voice: tools/voice/piper_speak.py, run by the Python of the build's
// own environment.
struct PiperVoiceFiles {
  std::filesystem::path python;          // the environment's interpreter, with piper-tts in it
  std::filesystem::path script;          // piper_speak.py
  std::filesystem::path model;           // the voice's .onnx, its .onnx.json beside it
  std::filesystem::path pronunciations;  // how the names are said, phones by word
};

// Speaks `text` with the voice at `stretch` (its own length scale times this) into the fresh
// folder `work`, sentence by sentence, and returns the sentences. Nothing runs through a shell;
// the text reaches the script in a file of its own. Throws with the script's own message.
std::vector<Utterance> speakWithPiper(const PiperVoiceFiles& files, const std::string& text,
                                      double stretch, const std::filesystem::path& work);

// The voice's name as its model file gives it: ".../en_GB-cori-high.onnx" is "en_GB-cori-high".
std::string piperVoiceName(const std::filesystem::path& model);

}  // namespace md::tools
