#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "speech_layout.h"
#include "voice_settings.h"

namespace md::tools {

// Speaks with festival's text2wave and finishes the recording with sox. Both run without a
// shell; the text reaches text2wave in a file of its own, so no text can change a command.
class FestivalSpeaker {
 public:
  // `script` is the festival script that keeps each utterance and its segments.
  FestivalSpeaker(VoiceSettings settings, std::filesystem::path script)
      : settings_(std::move(settings)), script_(std::move(script)) {}

  // Writes the finished recording of `text` to `wav`, at the settings' pace, and when each word
  // is spoken in it to `words`. Throws naming the failing command.
  void speak(const std::string& text, const std::filesystem::path& wav,
             const std::filesystem::path& words) const;

 private:
  std::vector<Utterance> speakAt(const std::string& text, double stretch,
                                 const std::filesystem::path& work) const;

  VoiceSettings settings_;
  std::filesystem::path script_;
};

// The levels sox reports for a recording.
struct Levels {
  double rmsDb = 0;
  double peakDb = 0;
};

// Pauses between the sentences and inside them, as the settings want them, times `scale`.
Pauses pausesOf(const VoiceSettings& settings, double scale = 1);

// Words a second of a laid-out recording, from its first phone to its last.
double paceOf(const SpeechLayout& layout, std::size_t words);

// The stretch that brings `layout`, spoken at `stretch`, to the settings' pace: only the phones
// take longer, the pauses are as set. Kept within the settings' stretches.
double nextStretch(const SpeechLayout& layout, std::size_t words, double stretch,
                   const VoiceSettings& settings);

// The scale of the pauses that brings `layout` to the settings' pace with its phones as they
// are, kept within the settings' scales.
double nextPauseScale(const SpeechLayout& layout, std::size_t words, const VoiceSettings& settings);

// Gives the laid-out speech its room and its fade after the last phone, brings it to the
// settings' rate and RMS level as far as its peaks allow, and writes it to `wav` as 16-bit
// mono. `work` is a folder for the steps.
void finishSpeech(const SpeechLayout& layout, const std::filesystem::path& wav,
                  const VoiceSettings& settings, const std::filesystem::path& work);

// The words of a laid-out recording, one "START END WORD" a line, in seconds into the finished
// recording, which has `room` seconds of silence before the speech.
std::string wordTimes(const SpeechLayout& layout, double room);

// Speaks the text at `stretch` (how much longer than the voice's own pace its phones take) into
// utterances kept in the fresh folder `work`.
using SpeakAt =
    std::function<std::vector<Utterance>(double stretch, const std::filesystem::path& work)>;

// Speaks `text` until it meets the settings' pace, stretching the phones and then the pauses,
// finishes the recording into `wav` and writes when each word is spoken in it to `words`.
void speakAtPace(const std::string& text, const std::filesystem::path& wav,
                 const std::filesystem::path& words, const VoiceSettings& settings,
                 const SpeakAt& speakAt);

// The utterances a voice kept in `dir`, in the order they were spoken: utteranceNNN.wav, with
// its segments (.seg) and its words (.words) beside it.
std::vector<Utterance> keptUtterances(const std::filesystem::path& dir);

// Measures a recording with `sox FILE -n stats`.
Levels measure(const std::filesystem::path& wav);

}  // namespace md::tools
