#include "festival_speaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "crests.h"
#include "narrations.h"
#include "process.h"
#include "temp_dir.h"
#include "wav.h"
#include "wav_file.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

constexpr double kPaceTolerance = 0.08;  // words a second either side of the pace, close enough
// Crests are softened from this far under the ceiling: the filter and the change of rate
// after it lift a few of them a little.
constexpr double kCrestRoomDb = 1.5;

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// The value after `label` on its line of sox's stats, e.g. "RMS lev dB    -22.86".
double statsValue(const std::string& stats, const std::string& label, const fs::path& file) {
  std::istringstream lines(stats);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(label, 0) != 0) continue;
    const double v = std::strtod(line.c_str() + label.size(), nullptr);
    if (!std::isfinite(v)) break;
    return v;
  }
  throw std::runtime_error("sox gave no " + label + " for " + file.string() + " (is it silent?)");
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Pauses pausesOf(const VoiceSettings& s, double scale) {
  Pauses p;
  p.phrase = s.phrasePause * scale;
  p.sentence = s.sentencePause * scale;
  p.after = s.tail;
  return p;
}

Levels measure(const fs::path& wav) {
  const auto stats = runChecked({"sox", wav.string(), "-n", "stats"});
  return {statsValue(stats, "RMS lev dB", wav), statsValue(stats, "Pk lev dB", wav)};
}

std::vector<Utterance> keptUtterances(const fs::path& dir) {
  std::vector<fs::path> waves;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const auto& p = entry.path();
    if (p.extension() == ".wav" && p.stem().string().rfind("utterance", 0) == 0) {
      waves.push_back(p);
    }
  }
  std::sort(waves.begin(), waves.end());
  std::vector<Utterance> list;
  for (const auto& wav : waves) {
    const synth::Sound sound = synth::readWav(wav);
    if (sound.channels.size() != 1) throw std::runtime_error("the voice spoke in stereo");
    list.push_back({sound.rate, sound.channels.front(),
                    parseSegments(readAll(fs::path(wav).replace_extension(".seg"))),
                    parseWords(readAll(fs::path(wav).replace_extension(".words")))});
  }
  return list;
}

double paceOf(const SpeechLayout& layout, std::size_t words) {
  const double speech = layout.speechEnd - layout.speechStart;
  return speech > 0 ? double(words) / speech : 0;
}

double nextStretch(const SpeechLayout& layout, std::size_t words, double stretch,
                   const VoiceSettings& s) {
  const double phones = layout.speechEnd - layout.speechStart - layout.pauseSeconds;
  const double wanted = double(words) / s.wordsPerSecond - layout.pauseSeconds;
  if (phones <= 0 || wanted <= 0) return std::clamp(stretch, s.leastStretch, s.mostStretch);
  return std::clamp(stretch * wanted / phones, s.leastStretch, s.mostStretch);
}

double nextPauseScale(const SpeechLayout& layout, std::size_t words, const VoiceSettings& s) {
  const double phones = layout.speechEnd - layout.speechStart - layout.pauseSeconds;
  const double wanted = double(words) / s.wordsPerSecond - phones;
  if (layout.pauseSeconds <= 0) return 1;
  return std::clamp(wanted / layout.pauseSeconds, s.leastPauseScale, s.mostPauseScale);
}

std::string wordTimes(const SpeechLayout& layout, double room) {
  std::string out;
  char line[64];
  for (const Word& w : layout.words) {
    std::snprintf(line, sizeof line, "%.3f %.3f ", w.start + room, w.end + room);
    out += line + w.name + "\n";
  }
  return out;
}

void finishSpeech(const SpeechLayout& layout, const fs::path& wav, const VoiceSettings& s,
                  const fs::path& work) {
  if (layout.rate <= 0 || layout.speechEnd <= layout.speechStart) {
    throw std::runtime_error("the recording holds no speech");
  }
  // A few crests (a plosive's burst, most often) can stand far above the rest of a recording,
  // so that the gain the level asks for would lift them past the ceiling: they are softened.
  const double length = double(layout.samples.size()) / layout.rate;
  auto samples = layout.samples;
  softenCrests(samples, layout.rate, s.peakCeilingDb - kCrestRoomDb - s.levelDb,
               length + 2 * s.room);
  const auto laid = work / "laid.wav";
  synth::writeWav(laid, synth::Sound{layout.rate, {samples}});

  // Float in between, so the gain step rounds to 16 bits only once. The fade ends with the
  // tail, which starts after the last phone: it never runs across the speech.
  const double fadeIn = std::min(0.01, layout.speechStart);
  const double fadeOut = std::min(s.fade, std::max(0.0, length - layout.speechEnd));
  const auto shaped = (work / "shaped.wav").string();
  runChecked({"sox",
              "-V1",
              laid.string(),
              "-e",
              "floating-point",
              "-b",
              "32",
              "-c",
              "1",
              shaped,
              "highpass",
              std::to_string(s.highpassHz),
              "fade",
              "t",
              number(fadeIn),
              number(length),
              number(fadeOut),
              "rate",
              "-v",
              std::to_string(s.sampleRate),
              "pad",
              number(s.room),
              number(s.room)});

  // What is still too loud lowers the gain: nothing is limited after this.
  const Levels levels = measure(shaped);
  const double gain = std::min(s.levelDb - levels.rmsDb, s.peakCeilingDb - levels.peakDb);
  std::vector<std::string> output = {"sox", "-R", shaped, "-t", "wav", "-e", "signed-integer"};
  output.insert(output.end(), {"-b", "16", "-c", "1", "-r", std::to_string(s.sampleRate),
                               wav.string(), "gain", number(gain)});
  const auto said = runChecked(output);
  if (said.find("clipped") != std::string::npos) {
    throw std::runtime_error("sox clipped the recording: " + said);
  }

  const auto info = readWavInfo(wav);
  if (info.rate != unsigned(s.sampleRate) || info.channels != 1 || info.bitsPerSample != 16) {
    throw std::runtime_error("sox wrote " + wav.string() + " in the wrong format");
  }
}

std::vector<Utterance> FestivalSpeaker::speakAt(const std::string& text, double stretch,
                                                const fs::path& work) const {
  fs::create_directories(work);
  if (work.string().find_first_of("\"\\") != std::string::npos) {
    throw std::runtime_error("cannot hand festival the folder " + work.string());
  }
  const auto textFile = work / "text.txt";
  {
    std::ofstream out(textFile);
    out << text << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + textFile.string());
  }
  const auto joined = work / "spoken.wav";
  // This voice's engine times its own phones, so the stretch reaches it as its speed rate.
  // The script string is built from a path this program chose, never from the text.
  const auto said = runChecked(
      {"text2wave", "-o", joined.string(), "-eval", "(voice_" + settings_.voice + ")", "-eval",
       "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " +
           number(1 / stretch) + "))))",
       "-eval", "(defvar md_utterance_dir \"" + work.string() + "\")", "-eval", script_.string(),
       textFile.string()});
  std::error_code ec;
  if (fs::file_size(joined, ec) == 0 || ec) {
    // It exits with 0 even when its Scheme fails, e.g. on a voice that is not installed.
    const auto why = lastLines(said);
    throw std::runtime_error("text2wave wrote no sound" + (why.empty() ? "" : ": " + why));
  }
  const auto utterances = keptUtterances(work);
  if (utterances.empty()) throw std::runtime_error("text2wave kept no utterances: " + said);
  return utterances;
}

void FestivalSpeaker::speak(const std::string& text, const fs::path& wav,
                            const fs::path& words) const {
  speakAtPace(text, wav, words, settings_, [this, &text](double stretch, const fs::path& work) {
    return speakAt(text, stretch, work);
  });
}

void speakAtPace(const std::string& text, const fs::path& wav, const fs::path& words,
                 const VoiceSettings& settings, const SpeakAt& speakAt) {
  TempDir work;
  const std::size_t count = spokenWords(text);
  double stretch = settings.stretch;
  std::vector<Utterance> utterances;
  SpeechLayout layout;
  for (int attempt = 0; attempt < settings.paceTries; ++attempt) {
    utterances = speakAt(stretch, work.path() / ("try" + std::to_string(attempt)));
    layout = layOut(utterances, pausesOf(settings));
    if (std::fabs(paceOf(layout, count) - settings.wordsPerSecond) <= kPaceTolerance) break;
    const double next = nextStretch(layout, count, stretch, settings);
    if (std::fabs(next - stretch) < 0.005) break;  // held at the stretch's bound
    stretch = next;
  }
  // Long words are slow to say and short ones quick, more than the stretch may make up for:
  // the pauses make up the rest.
  if (std::fabs(paceOf(layout, count) - settings.wordsPerSecond) > kPaceTolerance) {
    layout = layOut(utterances, pausesOf(settings, nextPauseScale(layout, count, settings)));
  }
  finishSpeech(layout, wav, settings, work.path());
  std::ofstream out(words, std::ios::binary);
  out << wordTimes(layout, settings.room);
  if (!out.flush()) throw std::runtime_error("cannot write " + words.string());
}

}  // namespace md::tools
