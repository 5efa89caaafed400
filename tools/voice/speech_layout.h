#pragma once

#include <string>
#include <vector>

namespace md::tools {

// One phone or pause festival spoke, ending `end` seconds into its utterance.
struct Segment {
  std::string name;  // "pau" for a pause
  double end = 0;
  std::string punctuation = {};  // what the text has where a pause falls: ",", "." or none
};

// One word festival spoke, from `start` to `end` seconds.
struct Word {
  std::string name;
  double start = 0, end = 0;
};

// One sentence as festival spoke it.
struct Utterance {
  int rate = 0;
  std::vector<float> samples;  // full scale at +-1
  std::vector<Segment> segments;
  std::vector<Word> words;
};

// Where the pauses go and how long they are, in seconds.
struct Pauses {
  double phrase = 0.3;    // a pause inside a sentence (a comma) lasts at least this
  double sentence = 0.6;  // from the end of one sentence's speech to the start of the next
  double before = 0.03;   // of a sentence's leading pause, kept before its first phone
  double after = 0.12;    // of a sentence's trailing pause, kept after its last phone
};

// The sentences joined into one recording, with the time in it where the speech (the first
// phone) starts and where it ends (the last phone), and how long all its pauses take.
struct SpeechLayout {
  int rate = 0;
  std::vector<float> samples;  // full scale at +-1
  double speechStart = 0, speechEnd = 0;
  double pauseSeconds = 0;        // every pause from speech start to speech end
  std::vector<Segment> segments;  // every segment, on the recording's time
  std::vector<Word> words;        // every word, on the recording's time
};

// Joins the utterances: each cut to its speech with a little of the pauses around it, every
// pause at punctuation inside a sentence lengthened to the phrase pause (silence inserted at
// its quietest point), the other pauses as festival made them, and the sentences set apart by
// the sentence pause. Throws if an utterance has no
// phones or its segments do not fit its samples.
SpeechLayout layOut(const std::vector<Utterance>& utterances, const Pauses& pauses);

// Reads festival's segment list, one "NAME END [PUNCTUATION]" a line ("0": none).
std::vector<Segment> parseSegments(const std::string& text);

// Reads festival's word list, one "NAME START END" a line.
std::vector<Word> parseWords(const std::string& text);

}  // namespace md::tools
