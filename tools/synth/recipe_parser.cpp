/*
 * Turns recipe JSON into the Node trees that the renderer walks, throwing RecipeError at the first
 * fault. loadRecipes hands a file's text to parseRecipes, which checks the top level and then
 * builds one recipe at a time, with a fresh Parser for each. The Parser recurses: node() resolves
 * 'use', parseNode() picks the block type, and groups, repeats and notes call node() again for
 * what they contain. Recipes, blocks, effects and their settings are each read through a Fields,
 * which records the keys asked for, so finish() must follow the last read of an object.
 */
#include "recipe_parser.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "notes.h"
#include "samples.h"

namespace md::synth {
namespace {

using nlohmann::json;

constexpr double kLongest = 600;  // seconds: no sound is longer, so no typo fills the memory
constexpr int kMostRepeats = 10000;
constexpr int kDeepestVoice = 16;

// The members of one JSON object, read one by one; members never read are reported as unknown,
// so that a misspelt key is an error rather than a silent default.
class Fields {
 public:
  // Keeps a reference to the JSON, not a copy, so the object must outlive the Fields. The
  // temporary that expand() returns in node() lasts just long enough, until parseNode() has
  // returned.
  Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) fail("expected an object");
    used_.insert("about");  // free notes for the reader
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw RecipeError(where_.empty() ? what : where_ + ": " + what);
  }

  std::string place(const std::string& key) const {
    return where_.empty() ? key : where_ + "." + key;
  }

  // Marks the key as known even when it is absent, and the other readers go through here. An
  // explicit null is returned as a value, not as absent, so it then fails the type checks.
  const json* find(const std::string& key) {
    used_.insert(key);
    const auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }

  const json& require(const std::string& key) {
    const json* v = find(key);
    if (!v) fail("missing '" + key + "'");
    return *v;
  }

  // The range applies to a value that is given; the fallback is returned unchecked.
  double number(const std::string& key, double fallback, double lo, double hi) {
    const json* v = find(key);
    return v ? checkedNumber(*v, key, lo, hi) : fallback;
  }

  double requireNumber(const std::string& key, double lo, double hi) {
    return checkedNumber(require(key), key, lo, hi);
  }

  double checkedNumber(const json& v, const std::string& key, double lo, double hi) const {
    if (!v.is_number()) fail("'" + key + "' must be a number");
    const double x = v.get<double>();
    // Both bounds are inclusive. Written as a negation so that NaN, which fails every comparison,
    // is rejected too.
    if (!(x >= lo && x <= hi)) {
      std::ostringstream m;
      m << "'" << key << "' is " << x << ", outside " << lo << " to " << hi;
      fail(m.str());
    }
    return x;
  }

  std::string text(const std::string& key, const std::string& fallback) {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) fail("'" + key + "' must be a string");
    return v->get<std::string>();
  }

  bool flag(const std::string& key, bool fallback) {
    const json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail("'" + key + "' must be true or false");
    return v->get<bool>();
  }

  // Keys that belong to a branch not taken are caught here as well: 'interval' beside 'times' in a
  // repeat is never read, so it is reported as unknown.
  void finish() const {
    for (const auto& [key, value] : j_.items()) {
      if (!used_.contains(key)) fail("unknown key '" + key + "'");
    }
  }

 private:
  const json& j_;
  std::string where_;
  std::set<std::string> used_;
};

template <typename T>
T choose(Fields& f, const std::string& key, const std::map<std::string, T>& names, T fallback) {
  const json* v = f.find(key);
  if (!v) return fallback;
  if (v->is_string()) {
    const auto it = names.find(v->get<std::string>());
    if (it != names.end()) return it->second;
  }
  std::string known;
  for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + name;
  f.fail("unknown " + key + " " + v->dump() + " (known: " + known + ")");
}

class Parser {
 public:
  explicit Parser(const json& voices) : voices_(voices) {}

  // A fault in a voice's own keys is reported at the block that uses the voice, because the merged
  // block is parsed under that block's place.
  NodePtr node(const json& j, const std::string& where) {
    return parseNode(expand(j, where, 0), where);
  }

  // Builds the root from the recipe's own Fields, so 'layers' and 'fx' sit directly in the recipe.
  // It leaves finish() to recipe(), which shares that Fields, and keeps the default start and
  // gain.
  NodePtr group(Fields& f) {
    auto n = std::make_shared<Node>();
    // Ids count up from 1 in reading order, a parent before its children. The renderer mixes them
    // into the seeds of repeats and notes, so inserting a block changes the random variation of
    // such blocks after it. A voice used twice is parsed twice and gets different ids.
    n->id = ++ids_;
    GroupBlock g;
    g.layers = layers(f.require("layers"), f.place("layers"), f);
    n->block = std::move(g);
    if (const json* fx = f.find("fx")) n->fx = effects(*fx, f.place("fx"), f);
    return n;
  }

 private:
  // A block naming a voice with "use" is that voice with the block's own keys laid over it.
  json expand(const json& j, const std::string& where, int depth) {
    if (!j.is_object() || !j.contains("use")) return j;
    // The depth counts uses along one chain, where a voice itself names another voice; a block
    // without 'use' has returned before this test.
    if (depth > kDeepestVoice) throw RecipeError(where + ": voices use each other in a circle");
    const json& use = j["use"];
    if (!use.is_string() || !voices_.contains(use.get<std::string>())) {
      throw RecipeError(where + ": unknown voice " + use.dump());
    }
    json merged = expand(voices_[use.get<std::string>()], where, depth + 1);
    json own = j;
    // Left in, 'use' would end up in the merged block, where parseNode() never reads it and
    // finish() would reject it.
    own.erase("use");
    // A merge patch goes into nested objects but replaces lists whole, and a null removes a key.
    // With env {attack: 0.1, decay: 1} in the voice and env {decay: 2} in the block, the result is
    // {attack: 0.1, decay: 2}; a 'layers' list in the block replaces all of the voice's layers.
    merged.merge_patch(own);
    return merged;
  }

  std::vector<NodePtr> layers(const json& j, const std::string& where, Fields& owner) {
    if (!j.is_array()) owner.fail("'layers' must be a list");
    std::vector<NodePtr> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
      out.push_back(node(j[i], where + "[" + std::to_string(i) + "]"));
    }
    return out;
  }

  NodePtr parseNode(const json& j, const std::string& where) {
    Fields f(j, where);
    auto n = std::make_shared<Node>();
    n->id = ++ids_;
    n->start = f.number("start", 0, 0, kLongest);
    n->gain = f.number("gain", 1, 0, 1000);
    const std::string type = f.text("type", "");
    if (type.empty()) f.fail("missing 'type'");
    if (type == "tone") {
      n->block = tone(f);
    } else if (type == "noise") {
      n->block = noise(f);
    } else if (type == "modes") {
      n->block = modes(f);
    } else if (type == "group") {
      GroupBlock g;
      g.layers = layers(f.require("layers"), f.place("layers"), f);
      n->block = std::move(g);
    } else if (type == "repeat") {
      n->block = repeat(f);
    } else if (type == "notes") {
      n->block = notes(f);
    } else {
      f.fail("unknown block type '" + type + "' (known: tone, noise, modes, group, repeat, notes)");
    }
    if (const json* fx = f.find("fx")) n->fx = effects(*fx, f.place("fx"), f);
    f.finish();
    return n;
  }

  // Accepts a bare value for a constant, an object with 'points' for a line, or one with 'from'
  // and 'to' for a sweep. An empty fallback makes the key required. With from 880, to 440 and over
  // 0.5, the linear value at 0.25 s is 660.
  Param param(Fields& owner, const std::string& key, bool pitches, double lo, double hi,
              std::optional<double> fallback) {
    const json* v = owner.find(key);
    if (!v) {
      if (!fallback) owner.fail("missing '" + key + "'");
      return Param(*fallback);
    }
    const std::string where = owner.place(key);
    auto value = [&](const json& x, const std::string& what) {
      // Note names are accepted only where pitches is set, and they bypass the lo and hi limits,
      // which apply to plain numbers.
      if (pitches && x.is_string()) {
        const std::optional<double> f = noteFrequency(x.get<std::string>());
        if (!f) owner.fail("unknown pitch " + x.dump() + " in '" + key + "'");
        return *f;
      }
      return owner.checkedNumber(x, what, lo, hi);
    };
    if (!v->is_object()) return Param(value(*v, key));
    Fields f(*v, where);
    const Curve curve = choose<Curve>(
        f, "curve", {{"linear", Curve::Linear}, {"exp", Curve::Exponential}}, Curve::Linear);
    Param p;
    if (const json* pts = f.find("points")) {
      if (!pts->is_array() || pts->empty()) f.fail("'points' must be a list of [time, value]");
      std::vector<Point> points;
      for (const json& pt : *pts) {
        if (!pt.is_array() || pt.size() != 2) f.fail("each point must be [time, value]");
        const double t = f.checkedNumber(pt[0], "time", 0, kLongest);
        // Equal times are allowed and make a jump: with [0, 440], [1, 440], [1, 880] the value
        // stays 440 until 1 s and is 880 from then on.
        if (!points.empty() && t < points.back().time) f.fail("points must be in time order");
        points.push_back({t, value(pt[1], "value")});
      }
      p = Param::line(std::move(points), curve);
    } else {
      const double from = value(f.require("from"), "from");
      const double to = value(f.require("to"), "to");
      // Without 'over' the 0 passed here makes Param::sweep stretch the sweep across the whole
      // block.
      p = Param::sweep(from, to, f.number("over", 0, 0, kLongest), curve);
    }
    f.finish();
    return p;
  }

  // The caller sets the depth limit in its own unit: 24 semitones for vibrato, 1 for tremolo,
  // which is the full level. Rate and depth are required once the wobble is given.
  std::optional<Wobble> wobble(Fields& owner, const std::string& key, double deepest) {
    const json* v = owner.find(key);
    if (!v) return std::nullopt;
    Fields f(*v, owner.place(key));
    Wobble w;
    w.rate = param(f, "rate", false, 0, 2000, std::nullopt);
    w.depth = f.requireNumber("depth", 0, deepest);
    w.sharpness = f.number("sharpness", 1, 0.1, 64);
    f.finish();
    return w;
  }

  // Either drawn through 'points' or shaped by attack, hold, decay, sustain and release. The two
  // cannot be mixed: once 'points' is found the shape keys are never read, so finish() rejects
  // them.
  Envelope envelope(Fields& owner) {
    const json* v = owner.find("env");
    if (!v) return Envelope();
    Fields f(*v, owner.place("env"));
    if (const json* pts = f.find("points")) {
      if (!pts->is_array() || pts->empty()) f.fail("'points' must be a list of [time, level]");
      std::vector<Point> points;
      for (const json& pt : *pts) {
        if (!pt.is_array() || pt.size() != 2) f.fail("each point must be [time, level]");
        const double t = f.checkedNumber(pt[0], "time", 0, kLongest);
        if (!points.empty() && t < points.back().time) f.fail("points must be in time order");
        points.push_back({t, f.checkedNumber(pt[1], "level", 0, 1)});
      }
      f.finish();
      return Envelope(std::move(points));
    }
    Envelope::Shape s;
    s.attack = f.number("attack", s.attack, 0, kLongest);
    s.hold = f.number("hold", s.hold, 0, kLongest);
    s.decay = f.number("decay", s.decay, 0, kLongest);
    s.sustain = f.number("sustain", s.sustain, 0, 1);
    s.release = f.number("release", s.release, 0, kLongest);
    f.finish();
    return Envelope(s);
  }

  // Needs the envelope parsed first: a drawn length above 0 serves as the default, and otherwise
  // the block has to state its 'length'.
  double blockLength(Fields& f, const Envelope& env) {
    if (env.drawnLength() > 0) return f.number("length", env.drawnLength(), 0.001, kLongest);
    return f.requireNumber("length", 0.001, kLongest);
  }

  ToneBlock tone(Fields& f) {
    ToneBlock t;
    t.wave = choose<Wave>(f, "wave",
                          {{"sine", Wave::Sine},
                           {"triangle", Wave::Triangle},
                           {"square", Wave::Square},
                           {"saw", Wave::Saw},
                           {"pulse", Wave::Pulse}},
                          Wave::Sine);
    // Read for every wave, so a 'width' left beside a sine is not an unknown key. The limits keep
    // both halves of a pulse: at 0 or 1 the oscillator would hold one level, apart from its edge
    // smoothing.
    t.width = f.number("width", 0.5, 0.01, 0.99);
    t.freq = param(f, "freq", true, 0.1, 22050, std::nullopt);
    t.vibrato = wobble(f, "vibrato", 24);
    t.tremolo = wobble(f, "tremolo", 1);
    t.env = envelope(f);
    t.length = blockLength(f, t.env);
    return t;
  }

  NoiseBlock noise(Fields& f) {
    NoiseBlock b;
    b.color = choose<NoiseColor>(f, "color",
                                 {{"white", NoiseColor::White},
                                  {"pink", NoiseColor::Pink},
                                  {"brown", NoiseColor::Brown},
                                  {"dust", NoiseColor::Dust}},
                                 NoiseColor::White);
    // Only dust must give a density; the other colors get a constant 0 but may still carry the
    // key.
    b.density = param(f, "density", false, 0, kSampleRate,
                      b.color == NoiseColor::Dust ? std::nullopt : std::optional<double>(0));
    b.tremolo = wobble(f, "tremolo", 1);
    b.env = envelope(f);
    b.length = blockLength(f, b.env);
    return b;
  }

  ModesBlock modes(Fields& f) {
    ModesBlock m;
    const json& freq = f.require("freq");
    // The same two spellings as in param(), but this frequency is a single number, so an object
    // describing a sweep is refused.
    if (freq.is_string()) {
      const std::optional<double> hz = noteFrequency(freq.get<std::string>());
      if (!hz) f.fail("unknown pitch " + freq.dump() + " in 'freq'");
      m.freq = *hz;
    } else {
      m.freq = f.checkedNumber(freq, "freq", 0.1, 22050);
    }
    const json& list = f.require("modes");
    if (!list.is_array() || list.empty()) f.fail("'modes' must be a list of [ratio, gain, decay]");
    for (const json& mode : list) {
      if (!mode.is_array() || mode.size() != 3) f.fail("each mode must be [ratio, gain, decay]");
      m.modes.push_back({f.checkedNumber(mode[0], "ratio", 0.001, 1000),
                         f.checkedNumber(mode[1], "gain", 0, 1000),
                         f.checkedNumber(mode[2], "decay", 0.001, kLongest)});
    }
    m.attack = f.number("attack", m.attack, 0, 10);
    // Without the key the optional stays empty, which tells the renderer to work out the length
    // itself; a numeric fallback would lose that distinction.
    if (f.find("length")) m.length = f.requireNumber("length", 0.001, kLongest);
    return m;
  }

  RepeatBlock repeat(Fields& f) {
    RepeatBlock r;
    // The body is parsed once and shared; the renderer plays this one node again with a new seed
    // and pitch for each repeat.
    r.body = node(f.require("layer"), f.place("layer"));
    if (const json* times = f.find("times")) {
      if (!times->is_array() || times->empty()) f.fail("'times' must be a list of seconds");
      for (const json& t : *times) r.times.push_back(f.checkedNumber(t, "times", 0, kLongest));
    } else {
      // The cast drops any fraction, so 3.7 becomes 3. The range check comes first, so the result
      // is at least 1 and fits an int.
      r.count = static_cast<int>(f.requireNumber("count", 1, kMostRepeats));
      if (f.find("span")) {
        // Before jitter, repeat k starts at a fraction of the span derived from k / count, so the
        // end itself is not used: 4 even repeats over 2 s start at 0, 0.5, 1 and 1.5. A span of 0
        // puts them all at 0.
        r.span = f.requireNumber("span", 0, kLongest);
        r.ease = choose<RepeatBlock::Ease>(f, "ease",
                                           {{"even", RepeatBlock::Ease::Even},
                                            {"in", RepeatBlock::Ease::In},
                                            {"out", RepeatBlock::Ease::Out}},
                                           RepeatBlock::Ease::Even);
        r.power = f.number("power", r.power, 0.1, 16);
      } else {
        r.interval = f.requireNumber("interval", 0, kLongest);
      }
    }
    r.jitter = f.number("jitter", 0, 0, 10);
    r.gainJitter = f.number("gainJitter", 0, 0, 1);
    r.pitchJitter = f.number("pitchJitter", 0, 0, 48);
    r.gainStep = f.number("gainStep", 1, 0, 10);
    r.pitchStep = f.number("pitchStep", 0, -48, 48);
    return r;
  }

  NotesBlock notes(Fields& f) {
    NotesBlock b;
    b.voice = node(f.require("voice"), f.place("voice"));
    b.tempo = f.requireNumber("tempo", 10, 1000);
    const json* root = f.find("root");
    if (root) {
      // Only a note name will do here; a plain number is refused. The renderer divides each note's
      // frequency by the root, so a 660 Hz note over a 440 Hz root plays the voice at 1.5 times
      // its pitch.
      const std::optional<double> hz =
          root->is_string() ? noteFrequency(root->get<std::string>()) : std::nullopt;
      if (!hz) f.fail("'root' must be a pitch such as \"A4\"");
      b.root = *hz;
    }
    const json& melody = f.require("melody");
    std::string text;
    if (melody.is_string()) {
      text = melody.get<std::string>();
    } else if (melody.is_array()) {
      for (const json& line : melody) {
        if (!line.is_string()) f.fail("'melody' must be a string or a list of strings");
        // The space keeps the last note of one line apart from the first note of the next.
        text += line.get<std::string>() + " ";
      }
    } else {
      f.fail("'melody' must be a string or a list of strings");
    }
    try {
      b.events = parseMelody(text);
    } catch (const MelodyError& e) {
      // Rethrown through fail() so that the message gains the block's place and callers have just
      // RecipeError to catch.
      f.fail(std::string("melody: ") + e.what());
    }
    // At 0 the renderer leaves the voice's length alone. Above 0 it sets it per note: one beat at
    // tempo 120 with legato 0.5 gives 0.25 s, and values above 1 let notes overlap.
    b.legato = f.number("legato", 0, 0, 16);
    b.gainJitter = f.number("gainJitter", 0, 0, 1);
    return b;
  }

  std::vector<Fx> effects(const json& j, const std::string& where, Fields& owner) {
    if (!j.is_array()) owner.fail("'fx' must be a list");
    std::vector<Fx> out;
    for (std::size_t i = 0; i < j.size(); ++i)
      out.push_back(effect(j[i], where + "[" + std::to_string(i) + "]"));
    return out;
  }

  Fx effect(const json& j, const std::string& where) {
    Fields f(j, where);
    static const std::map<std::string, FilterType> kFilters = {
        {"lowpass", FilterType::Lowpass},    {"highpass", FilterType::Highpass},
        {"bandpass", FilterType::Bandpass},  {"notch", FilterType::Notch},
        {"peak", FilterType::Peak},          {"lowpass1", FilterType::Lowpass1},
        {"highpass1", FilterType::Highpass1}};
    const std::string type = f.text("type", "");
    Fx fx;
    if (const auto it = kFilters.find(type); it != kFilters.end()) {
      FilterFx filter;
      filter.type = it->second;
      filter.freq = param(f, "freq", false, 1, 22050, std::nullopt);
      filter.q = f.number("q", filter.q, 0.05, 200);
      // The key is 'boost' although the field is gainDb, and it is accepted for every filter type.
      filter.gainDb = f.number("boost", 0, -60, 60);
      fx = filter;
    } else if (type == "formants") {
      FormantFx formants;
      const json& bands = f.require("bands");
      if (!bands.is_array() || bands.empty()) f.fail("'bands' must be a list");
      for (std::size_t i = 0; i < bands.size(); ++i) {
        // Each band has its own Fields, so a misspelt key is reported with its index, as in
        // layers[0].fx[1].bands[0].
        Fields b(bands[i], f.place("bands[" + std::to_string(i) + "]"));
        FormantBand band;
        band.freq = param(b, "freq", false, 1, 22050, std::nullopt);
        band.q = b.number("q", band.q, 0.05, 200);
        band.gain = b.number("gain", band.gain, 0, 1000);
        b.finish();
        formants.bands.push_back(std::move(band));
      }
      fx = formants;
    } else if (type == "reverb") {
      ReverbFx r;
      r.decay = f.number("decay", r.decay, 0.05, 30);
      r.size = f.number("size", r.size, 0, 1);
      r.damp = f.number("damp", r.damp, 0, 0.95);
      r.mix = f.number("mix", r.mix, 0, 1);
      fx = r;
    } else if (type == "echo") {
      EchoFx e;
      e.delay = f.number("delay", e.delay, 0.001, 5);
      e.feedback = f.number("feedback", e.feedback, 0, 0.95);
      e.damp = f.number("damp", e.damp, 0, 0.95);
      e.mix = f.number("mix", e.mix, 0, 1);
      fx = e;
    } else if (type == "drive") {
      fx = DriveFx{f.number("amount", 2, 0.01, 100)};
    } else {
      f.fail("unknown effect type '" + type +
             "' (known: lowpass, highpass, bandpass, notch, peak, lowpass1, highpass1, formants, "
             "reverb, echo, drive)");
    }
    f.finish();
    return fx;
  }

  const json& voices_;
  std::uint64_t ids_ = 0;
};

Recipe recipe(const json& j, const json& voices, const std::string& name) {
  Fields f(j, "");
  // parseRecipes has already checked the name; this marks the key as read so that finish() does
  // not reject it.
  f.find("name");
  Recipe r;
  r.name = name;
  r.channels = static_cast<int>(f.number("channels", 1, 1, 2));
  r.loop = f.flag("loop", false);
  if (f.find("length")) r.length = f.requireNumber("length", 0.001, kLongest);
  // renderRecipe dereferences the length of a loop without testing it, so this check must stay.
  if (r.loop && !r.length) f.fail("a loop needs its 'length'");
  if (const json* level = f.find("level")) {
    Fields l(*level, "level");
    // The first kind found wins, and a second one beside it is never read, so finish() reports it.
    // Without 'level' the defaults of Level apply.
    if (l.find("peak")) {
      r.level = {Level::Kind::Peak, l.requireNumber("peak", -60, 0)};
    } else if (l.find("rms")) {
      r.level = {Level::Kind::Rms, l.requireNumber("rms", -60, 0)};
    } else if (l.find("loudness")) {
      r.level = {Level::Kind::Loudness, l.requireNumber("loudness", -60, 0)};
    } else {
      l.fail("give one of 'peak', 'rms' or 'loudness' in dBFS");
    }
    l.finish();
  }
  // A new Parser restarts the ids at 1, so editing one recipe does not shift the seeds of the
  // others.
  Parser parser(voices);
  r.root = parser.group(f);
  f.finish();
  return r;
}

}  // namespace

// The pointer refers into the vector and is valid only until recipes changes; it is null when no
// recipe has the name.
const Recipe* RecipeBook::find(std::string_view name) const {
  for (const Recipe& r : recipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

RecipeBook parseRecipes(std::string_view text) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    throw RecipeError(std::string("not valid JSON: ") + e.what());
  }
  Fields top(doc, "");
  // Stands in when the file has no voices, so that any 'use' fails as an unknown voice without a
  // null test in expand().
  static const json kNoVoices = json::object();
  const json* voices = top.find("voices");
  if (voices && !voices->is_object()) top.fail("'voices' must be an object of named blocks");
  const json& sounds = top.require("sounds");
  if (!sounds.is_array()) top.fail("'sounds' must be a list of recipes");
  // Runs before the recipes are parsed, so a misspelt top-level key is reported ahead of any fault
  // inside a recipe.
  top.finish();

  RecipeBook book;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const json& s = sounds[i];
    const std::string where = "sounds[" + std::to_string(i) + "]";
    // The tests must keep this order: a const JSON object may only be indexed with a key it
    // contains. Until the name is known, the index in the list identifies the recipe.
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty()) {
      throw RecipeError(where + ": a recipe needs a 'name'");
    }
    const std::string name = s["name"].get<std::string>();
    // Thrown outside the try block below, which would otherwise put the recipe's name in front a
    // second time.
    if (book.find(name)) throw RecipeError("recipe '" + name + "' is given twice");
    try {
      book.recipes.push_back(recipe(s, voices ? *voices : kNoVoices, name));
    } catch (const RecipeError& e) {
      throw RecipeError("recipe '" + name + "': " + e.what());
    }
  }
  return book;
}

RecipeBook loadRecipes(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw RecipeError(file.string() + ": cannot read the file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return parseRecipes(text.str());
  } catch (const RecipeError& e) {
    // Messages grow from the inside out: Fields gives the place, parseRecipes adds the recipe and
    // this adds the file.
    throw RecipeError(file.string() + ": " + e.what());
  }
}

}  // namespace md::synth
