#include "speech_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace md::tools {
namespace {

bool isPause(const Segment& s) { return s.name == "pau"; }

std::size_t frameAt(double seconds, int rate) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * rate));
}

// The quietest sample in the middle half of [from, to): where a pause can grow unheard.
std::size_t quietestBetween(const std::vector<float>& x, std::size_t from, std::size_t to) {
  const std::size_t quarter = (to - from) / 4;
  std::size_t best = from + 2 * quarter;
  for (std::size_t i = from + quarter; i < to - quarter && i < x.size(); ++i) {
    if (std::fabs(x[i]) < std::fabs(x[best])) best = i;
  }
  return best;
}

struct Span {
  std::size_t first, last;  // the first and the last phone
};

Span phonesOf(const Utterance& u, std::size_t index) {
  const auto where = "utterance " + std::to_string(index + 1);
  if (u.rate <= 0) throw std::runtime_error(where + " has no sample rate");
  const double length = double(u.samples.size()) / u.rate;
  double before = 0;
  for (const Segment& s : u.segments) {
    if (s.end < before || s.end > length + 0.01) {
      throw std::runtime_error(where + ": its segments do not fit its " + std::to_string(length) +
                               " s");
    }
    before = s.end;
  }
  const auto first = std::find_if_not(u.segments.begin(), u.segments.end(), isPause);
  if (first == u.segments.end()) throw std::runtime_error(where + " has no phones");
  const auto last = std::find_if_not(u.segments.rbegin(), u.segments.rend(), isPause);
  return {std::size_t(first - u.segments.begin()), std::size_t(u.segments.rend() - last) - 1};
}

}  // namespace

SpeechLayout layOut(const std::vector<Utterance>& utterances, const Pauses& p) {
  if (utterances.empty()) throw std::runtime_error("nothing was spoken");
  SpeechLayout out;
  out.rate = utterances.front().rate;
  const int rate = out.rate;
  auto now = [&] { return double(out.samples.size()) / rate; };
  double previousEnd = 0;  // where the last sentence's speech ended, on the output's time
  for (std::size_t k = 0; k < utterances.size(); ++k) {
    const Utterance& u = utterances[k];
    if (u.rate != rate) throw std::runtime_error("the utterances differ in sample rate");
    const auto [first, last] = phonesOf(u, k);
    const auto& seg = u.segments;
    const double phoneStart = first == 0 ? 0 : seg[first - 1].end;
    const double phoneEnd = seg[last].end;
    const double length = double(u.samples.size()) / rate;
    const double from = std::max(0.0, phoneStart - p.before);
    const double to = std::min(length, phoneEnd + p.after);

    if (k > 0) {
      const double gap = p.sentence - (now() - previousEnd) - (phoneStart - from);
      out.samples.resize(out.samples.size() + frameAt(gap, rate), 0.0f);
    }
    // The output's time of a time in this utterance, pauses grown so far included.
    const double base = now() - from;
    double grown = 0;
    auto placed = [&](double t) { return base + t + grown; };
    std::vector<std::pair<double, double>> inserted;  // where silence went in, all grown by then
    if (k == 0) {
      out.speechStart = placed(phoneStart);
    } else {
      out.pauseSeconds += placed(phoneStart) - previousEnd;
    }

    std::size_t cursor = frameAt(from, rate);
    auto copyTo = [&](std::size_t until) {
      out.samples.insert(out.samples.end(), u.samples.begin() + cursor, u.samples.begin() + until);
      cursor = until;
    };
    for (std::size_t i = first; i <= last; ++i) {
      const double end = seg[i].end;
      if (isPause(seg[i])) {
        const double start = seg[i - 1].end;  // a pause inside has a phone before it
        // A pause festival puts where the text has none is its own phrasing: left as it is.
        const double lacking = seg[i].punctuation.empty() ? 0 : p.phrase - (end - start);
        out.pauseSeconds += std::max(lacking, 0.0) + (end - start);
        if (lacking > 0) {
          const std::size_t at =
              quietestBetween(u.samples, frameAt(start, rate), frameAt(end, rate));
          copyTo(at);
          const std::size_t frames = frameAt(lacking, rate);
          out.samples.resize(out.samples.size() + frames, 0.0f);
          grown += double(frames) / rate;
          inserted.push_back({double(at) / rate, grown});
        }
      }
      out.segments.push_back({seg[i].name, placed(end)});
    }
    copyTo(std::min(frameAt(to, rate), u.samples.size()));
    previousEnd = placed(phoneEnd);
    // The words fall between the places silence went in, each moved by all of it before it.
    for (const Word& w : u.words) {
      double moved = 0;
      for (const auto& [at, grownBy] : inserted) {
        if (at <= w.start) moved = grownBy;
      }
      out.words.push_back({w.name, base + w.start + moved, base + w.end + moved});
    }
  }
  out.speechEnd = previousEnd;
  return out;
}

std::vector<Segment> parseSegments(const std::string& text) {
  std::vector<Segment> list;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    Segment s;
    if (!(fields >> s.name >> s.end)) {
      throw std::runtime_error("festival's segment line \"" + line + "\" is not NAME END");
    }
    if (fields >> s.punctuation && s.punctuation == "0") s.punctuation.clear();
    list.push_back(s);
  }
  return list;
}

std::vector<Word> parseWords(const std::string& text) {
  std::vector<Word> list;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    Word w;
    if (!(fields >> w.name >> w.start >> w.end) || w.end < w.start) {
      throw std::runtime_error("festival's word line \"" + line + "\" is not NAME START END");
    }
    list.push_back(w);
  }
  return list;
}

}  // namespace md::tools
