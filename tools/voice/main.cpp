// md-voice NARRATIONS.json OUTDIR [--jobs N] [--piper PYTHON MODEL.onnx]: speaks every narration
// into OUTDIR/<Asset>.wav, leaving the ones whose text and voice settings have not changed as
// they are. Festival speaks unless a Piper voice is given, with the Python that runs it.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "festival_speaker.h"
#include "narrations.h"
#include "piper_speaker.h"
#include "voice_build.h"

namespace {

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace md::tools;
  std::vector<std::string> args;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  std::optional<PiperVoiceFiles> piper;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--jobs" && i + 1 < argc) {
      jobs = unsigned(std::max(1, std::atoi(argv[++i])));
    } else if (arg == "--piper" && i + 2 < argc) {
      piper = PiperVoiceFiles{argv[i + 1], MD_PIPER_SCRIPT, argv[i + 2], MD_PRONUNCIATIONS};
      i += 2;
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() != 2) {
    std::cerr << "usage: md-voice NARRATIONS.json OUTDIR [--jobs N] [--piper PYTHON MODEL.onnx]\n";
    return 2;
  }
  try {
    const auto narrations = readNarrations(args[0]);
    VoiceSettings settings;
    VoiceBuild build;
    build.outDir = args[1];
    if (piper) {
      settings = piperSettings(piperVoiceName(piper->model), readAll(piper->pronunciations),
                               readAll(piper->script));
      build.speak = [settings, files = *piper](const std::string& text,
                                               const std::filesystem::path& wav,
                                               const std::filesystem::path& words) {
        speakAtPace(text, wav, words, settings,
                    [&](double stretch, const std::filesystem::path& work) {
                      return speakWithPiper(files, text, stretch, work);
                    });
      };
    } else {
      build.speak = [speaker = FestivalSpeaker(settings, MD_VOICE_SCRIPT)](
                        const std::string& text, const std::filesystem::path& wav,
                        const std::filesystem::path& words) { speaker.speak(text, wav, words); };
    }
    build.settings = describe(settings);
    build.jobs = jobs;
    build.onSpoken = [](const std::string& asset) {
      std::cout << "md-voice: spoke " << asset << "\n";
    };
    std::cout << "md-voice: speaking with " << settings.voice << "\n";
    const auto report = buildVoices(narrations, build);
    for (const auto& asset : report.removed) {
      std::cout << "md-voice: removed " << asset << ", no longer narrated\n";
    }
    for (const auto& failure : report.failures) std::cerr << "md-voice: " << failure << "\n";
    std::cout << "md-voice: " << report.spoken.size() << " spoken, " << report.kept.size()
              << " unchanged, " << report.failures.size() << " failed\n";
    return report.failures.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "md-voice: " << e.what() << "\n";
    return 1;
  }
}
