// md-soundcheck NARRATIONS.json MANIFEST.json: measures every narration and effect the story
// plays, as the programs hear it (the file the sound manifest names, decoded), against the word
// times the manifest gives; prints the figures and every one outside its bounds; exit status 1
// if any is.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

#include "assets/sound_catalogue.h"
#include "encoded_sound.h"
#include "narrations.h"
#include "sound_rules.h"
#include "sound_set.h"
#include "word_timing.h"

namespace {

namespace fs = std::filesystem;
using namespace md;

// The read-along lights each word at its time: a word lit a little early reads well, one lit
// long before or after its sound does not. Soft first sounds (an h, a th) start below the
// pause's level, so a time may lie some way from where the sound rises.
constexpr double kWordTimingTolerance = 0.15;

void printRow(const std::string& name, const soundcheck::Measures& m, double wordsPerSecond,
              double timingMs) {
  std::printf("%-26s %6.2f %6.2f %6.3f %6.3f %7.1f %7.1f %7.1f %7.1f %6.1f %4zu %3zu %5.0f\n",
              name.c_str(), m.seconds, wordsPerSecond, m.leadSeconds, m.tailSeconds, m.peakDb,
              m.rmsDb, m.loudnessDb, m.endDb, m.midBandShareDb, m.flatRuns, m.clicks.size(),
              timingMs);
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: md-soundcheck NARRATIONS.json MANIFEST.json\n";
    return 2;
  }
  try {
    const SoundManifest manifest = SoundManifest::load(argv[2]);
    std::map<std::string, std::string> texts;
    for (const auto& n : tools::readNarrations(argv[1])) texts[n.asset] = n.text;
    std::vector<soundcheck::Fault> faults;
    std::printf("%-26s %6s %6s %6s %6s %7s %7s %7s %7s %6s %4s %3s %5s\n", "sound", "s", "w/s",
                "lead", "tail", "peak", "rms", "loud", "end", ">250", "flat", "clk", "wt ms");
    std::vector<double> starts, ends;  // every word time's error, in seconds
    for (const SoundEntry& e : soundCatalogue()) {
      if (e.kind == SoundKind::Music || e.asset == "AudioBlank") continue;
      const bool spoken = e.kind == SoundKind::Narration;
      const SoundAsset* asset = manifest.find(e.asset);
      if (!asset || !fs::exists(asset->file)) {
        faults.push_back(
            {e.asset, asset ? "no file " + asset->file.string() : "not in the manifest"});
        continue;
      }
      const auto sound = tools::readSound(asset->file);
      const auto m = soundcheck::measure(sound);
      std::vector<soundcheck::Fault> found;
      double wordsPerSecond = 0;
      double worstTiming = 0;
      if (spoken) {
        const auto text = texts.find(e.asset);
        if (text == texts.end()) {
          found.push_back({e.asset, "no narration text"});
        } else {
          const auto words = tools::spokenWords(text->second);
          wordsPerSecond = m.soundingSeconds() > 0 ? double(words) / m.soundingSeconds() : 0;
          found = soundcheck::checkNarration(e.asset, m, words);
        }
        const auto errors = soundcheck::timingErrors(sound, asset->words);
        starts.insert(starts.end(), errors.starts.begin(), errors.starts.end());
        ends.insert(ends.end(), errors.ends.begin(), errors.ends.end());
        worstTiming = errors.worst();
        if (worstTiming > kWordTimingTolerance) {
          found.push_back({e.asset, "a word time lies " + std::to_string(worstTiming * 1000) +
                                        " ms from where the recording shows it"});
        }
      } else {
        found = soundcheck::checkEffect(e.asset, m);
      }
      printRow(e.asset, m, wordsPerSecond, worstTiming * 1000);
      faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const auto& [what, list] :
         {std::pair{"starts after a pause", &starts}, std::pair{"ends before a pause", &ends}}) {
      if (list->empty()) continue;
      const auto [low, high] = std::minmax_element(list->begin(), list->end());
      std::printf("word %s, sound against time: %zu, median %+.0f ms, from %+.0f to %+.0f ms\n",
                  what, list->size(), median(*list) * 1000, *low * 1000, *high * 1000);
    }
    for (const auto& f : faults) std::cout << "md-soundcheck: " << f.file << ": " << f.what << "\n";
    std::cout << "md-soundcheck: " << faults.size() << " figures out of bounds\n";
    return faults.empty() ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "md-soundcheck: " << e.what() << "\n";
    return 1;
  }
}
