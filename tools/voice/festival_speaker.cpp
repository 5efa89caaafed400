#include "festival_speaker.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "process.h"
#include "temp_dir.h"
#include "wav_file.h"

namespace md::tools {
namespace {

namespace fs = std::filesystem;

constexpr double kShortestSpeech = 0.05;  // seconds; less than this is a failed recording
constexpr int kLimitRounds = 6;

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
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

void append(std::vector<std::string>& to, std::initializer_list<std::string> more) {
  to.insert(to.end(), more);
}

}  // namespace

Levels measure(const fs::path& wav) {
  const auto stats = runChecked({"sox", wav.string(), "-n", "stats"});
  return {statsValue(stats, "RMS lev dB", wav), statsValue(stats, "Pk lev dB", wav)};
}

void finishSpeech(const fs::path& raw, const fs::path& wav, const VoiceSettings& s,
                  const fs::path& work) {
  // Float in between, so the gain step rounds to 16 bits only once.
  const auto trimmed = (work / "trimmed.wav").string();
  const auto quiet = number(s.silenceDb) + "d";
  std::vector<std::string> trim = {"sox", "-V1", raw.string(), "-e", "floating-point", "-b", "32"};
  append(trim, {"-c", "1", trimmed, "highpass", std::to_string(s.highpassHz)});
  append(trim,
         {"silence", "1", "0.01", quiet, "reverse", "silence", "1", "0.01", quiet, "reverse"});
  append(trim, {"rate", "-v", std::to_string(s.sampleRate)});
  runChecked(trim);
  if (readWavInfo(trimmed).seconds() < kShortestSpeech) {
    throw std::runtime_error("the recording is silent after trimming");
  }

  // A few peaks can stand far above the rest of a recording: limit them to the ceiling (an
  // instant attack, so no peak slips through) and measure again, for a few rounds, so that the
  // level is met without clipping.
  fs::path current = trimmed;
  Levels levels = measure(current);
  double gain = s.levelDb - levels.rmsDb;
  for (int round = 0; round < kLimitRounds && levels.peakDb + gain > s.peakCeilingDb; ++round) {
    const auto limited = work / ("limited" + std::to_string(round) + ".wav");
    const auto knee = number(std::max(s.peakCeilingDb - gain, -80.0));  // the ceiling before gain
    runChecked({"sox", "-V1", current.string(), "-e", "floating-point", "-b", "32",
                limited.string(), "compand", "0,0.05",
                "-90,-90," + knee + "," + knee + ",0," + knee, number(gain)});
    current = limited;
    levels = measure(current);
    gain = s.levelDb - levels.rmsDb;
  }
  gain = std::min(gain, s.peakCeilingDb - levels.peakDb);
  std::vector<std::string> output = {"sox", "-R", current.string(), "-t", "wav"};
  append(output,
         {"-e", "signed-integer", "-b", "16", "-c", "1", "-r", std::to_string(s.sampleRate)});
  append(output, {wav.string(), "gain", number(gain)});
  const auto said = runChecked(output);
  if (said.find("clipped") != std::string::npos) {
    throw std::runtime_error("sox clipped the recording: " + said);
  }

  const auto info = readWavInfo(wav);
  if (info.rate != unsigned(s.sampleRate) || info.channels != 1 || info.bitsPerSample != 16) {
    throw std::runtime_error("sox wrote " + wav.string() + " in the wrong format");
  }
}

void FestivalSpeaker::speak(const std::string& text, const fs::path& wav) const {
  TempDir work;
  const auto textFile = work.path() / "text.txt";
  {
    std::ofstream out(textFile);
    out << text << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + textFile.string());
  }
  const auto raw = work.path() / "spoken.wav";
  // This voice's engine times its own phones, so the stretch reaches it as its speed rate.
  const auto said = runChecked(
      {"text2wave", "-o", raw.string(), "-eval", "(voice_" + settings_.voice + ")", "-eval",
       "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " +
           number(1 / settings_.stretch) + "))))",
       textFile.string()});
  std::error_code ec;
  if (fs::file_size(raw, ec) == 0 || ec) {
    // It exits with 0 even when its Scheme fails, e.g. on a voice that is not installed.
    const auto why = lastLines(said);
    throw std::runtime_error("text2wave wrote no sound" + (why.empty() ? "" : ": " + why));
  }
  finishSpeech(raw, wav, settings_, work.path());
}

}  // namespace md::tools
