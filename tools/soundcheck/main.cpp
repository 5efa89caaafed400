// md-soundcheck NARRATIONS.json VOICE_DIR EFFECTS_DIR: measures every narration and effect the
// story plays, prints the figures and every one outside its bounds; exit status 1 if any is.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "assets/sound_catalogue.h"
#include "narrations.h"
#include "sound_rules.h"
#include "wav.h"

namespace {

namespace fs = std::filesystem;
using namespace md;

void printRow(const std::string& name, const soundcheck::Measures& m, double wordsPerSecond) {
  std::printf("%-26s %6.2f %6.2f %6.3f %6.3f %7.1f %7.1f %7.1f %7.1f %6.1f %4zu %3zu\n",
              name.c_str(), m.seconds, wordsPerSecond, m.leadSeconds, m.tailSeconds, m.peakDb,
              m.rmsDb, m.loudnessDb, m.endDb, m.midBandShareDb, m.flatRuns, m.clicks.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: md-soundcheck NARRATIONS.json VOICE_DIR EFFECTS_DIR\n";
    return 2;
  }
  try {
    std::map<std::string, std::string> texts;
    for (const auto& n : tools::readNarrations(argv[1])) texts[n.asset] = n.text;
    std::vector<soundcheck::Fault> faults;
    std::printf("%-26s %6s %6s %6s %6s %7s %7s %7s %7s %6s %4s %3s\n", "sound", "s", "w/s", "lead",
                "tail", "peak", "rms", "loud", "end", ">250", "flat", "clk");
    for (const SoundEntry& e : soundCatalogue()) {
      if (e.kind == SoundKind::Music || e.asset == "AudioBlank") continue;
      const bool spoken = e.kind == SoundKind::Narration;
      const fs::path wav = fs::path(spoken ? argv[2] : argv[3]) / (e.asset + ".wav");
      if (!fs::exists(wav)) {
        faults.push_back({e.asset, "no file " + wav.string()});
        continue;
      }
      const auto m = soundcheck::measure(synth::readWav(wav));
      std::vector<soundcheck::Fault> found;
      double wordsPerSecond = 0;
      if (spoken) {
        const auto text = texts.find(e.asset);
        if (text == texts.end()) {
          found.push_back({e.asset, "no narration text"});
        } else {
          const auto words = tools::spokenWords(text->second);
          wordsPerSecond = m.soundingSeconds() > 0 ? double(words) / m.soundingSeconds() : 0;
          found = soundcheck::checkNarration(e.asset, m, words);
        }
      } else {
        found = soundcheck::checkEffect(e.asset, m);
      }
      printRow(e.asset, m, wordsPerSecond);
      faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const auto& f : faults) std::cout << "md-soundcheck: " << f.file << ": " << f.what << "\n";
    std::cout << "md-soundcheck: " << faults.size() << " figures out of bounds\n";
    return faults.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "md-soundcheck: " << e.what() << "\n";
    return 1;
  }
}
