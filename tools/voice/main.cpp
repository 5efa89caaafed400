// md-voice NARRATIONS.json OUTDIR [--jobs N]: speaks every narration into OUTDIR/<Asset>.wav,
// leaving the ones whose text and voice settings have not changed as they are.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "festival_speaker.h"
#include "narrations.h"
#include "voice_build.h"

int main(int argc, char** argv) {
  using namespace md::tools;
  std::vector<std::string> args(argv + 1, argv + argc);
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  if (args.size() == 4 && args[2] == "--jobs") {
    jobs = unsigned(std::max(1, std::atoi(args[3].c_str())));
    args.resize(2);
  }
  if (args.size() != 2) {
    std::cerr << "usage: md-voice NARRATIONS.json OUTDIR [--jobs N]\n";
    return 2;
  }
  try {
    const auto narrations = readNarrations(args[0]);
    const VoiceSettings settings;
    const FestivalSpeaker speaker(settings, MD_VOICE_SCRIPT);
    VoiceBuild build;
    build.outDir = args[1];
    build.settings = describe(settings);
    build.speak = [&speaker](const std::string& text, const std::filesystem::path& wav,
                             const std::filesystem::path& words) {
      speaker.speak(text, wav, words);
    };
    build.jobs = jobs;
    build.onSpoken = [](const std::string& asset) {
      std::cout << "md-voice: spoke " << asset << "\n";
    };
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
