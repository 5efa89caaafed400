#include "piper_speaker.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "festival_speaker.h"
#include "process.h"

namespace md::tools {

namespace fs = std::filesystem;

std::string piperVoiceName(const fs::path& model) { return model.stem().string(); }

std::vector<Utterance> speakWithPiper(const PiperVoiceFiles& files, const std::string& text,
                                      double stretch, const fs::path& work) {
  fs::create_directories(work);
  const auto textFile = work / "text.txt";
  {
    std::ofstream out(textFile, std::ios::binary);
    out << text << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + textFile.string());
  }
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.4f", stretch);
  const auto result = run({files.python.string(), files.script.string(), files.model.string(),
                           files.pronunciations.string(), textFile.string(), scale, work.string()});
  if (result.exitCode != 0) {
    throw std::runtime_error("the voice " + piperVoiceName(files.model) +
                             " failed: " + lastLines(result.output));
  }
  const auto utterances = keptUtterances(work);
  if (utterances.empty()) throw std::runtime_error("the voice kept no sentences");
  return utterances;
}

}  // namespace md::tools
