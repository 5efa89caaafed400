#include "explorer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "assets/screen_table.h"
#include "assets/sound_catalogue.h"
#include "platform/audio/sim_audio.h"
#include "platform/harness/harness.h"
#include "platform/store/memory_store.h"
#include "shell/game.h"

namespace md::monkey {
namespace {

std::vector<std::string> script_;
std::set<std::string> seen_;

// How a screen is left by its own controls: the shared back arrow of the pages and the
// wardrobe, the board's back button, the start-over question's answer, the main menu's play
// (and the close button of the panel that slides over it). Screens with none of them leave by
// themselves (the intro, find-place) or on activation.
const char* const kWaysOut[] = {"BackArrow", "BackButton", "NO", "PlayButton", "SlideCloseButton"};
constexpr double kLeaveWithin = 90;

const char* const kKeys[] = {ProgressStore::kLocation, ProgressStore::kPage,
                             ProgressStore::kShirtCount, ProgressStore::kShirtSelection,
                             ProgressStore::kLostPoster};

std::string number(double v) { return Harness::formatNumber(v); }

}  // namespace

const std::vector<std::string>& scriptSoFar() { return script_; }
const std::set<std::string>& screensSeen() { return seen_; }

struct Explorer::Run {
  Run(const GameAssets& assets, std::uint64_t seed, const Values& start)
      : audio(assets.sounds),
        rt(audio, seed),
        rng(seed),
        store(initial(start)),
        game(rt, store, assets.scenes, trace),
        h(rt, store, game) {
    for (const auto& binding : screenTable()) labels.push_back(binding.label);
    for (const auto& sound : soundCatalogue()) {
      if (sound.kind == SoundKind::Music) songs.push_back(sound.asset);
    }
    script_.clear();
    game.start();
  }

  static MemoryStore initial(const Values& start) {
    MemoryStore store;
    if (!start.empty()) store.setAll(start);
    return store;
  }

  // Runs one command as the simulator would. What the simulator refuses with an error line (a
  // touch off the canvas, on hidden art) is no finding; any other failure is.
  std::optional<std::string> command(const std::string& line) {
    script_.push_back(line);
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    const auto at = [&](size_t i) { return std::strtod(w.at(i).c_str(), nullptr); };
    try {
      const std::string& c = w.at(0);
      if (c == "wait") {
        h.wait(at(1));
      } else if (c == "tap") {
        h.tap(w.at(1));
      } else if (c == "drag") {
        h.drag(w.at(1), {at(2), at(3)}, at(4));
      } else if (c == "hold") {
        h.hold(w.at(1), {at(2), at(3)}, at(4));
      } else if (c == "swipe") {
        h.swipe(w.at(1), static_cast<int>(at(2)));
      } else if (c == "press") {
        h.press({at(1), at(2)});
      } else if (c == "move") {
        h.move({at(1), at(2)});
      } else if (c == "release") {
        h.release({at(1), at(2)});
      } else if (c == "deactivate") {
        h.deactivate();
      } else if (c == "activate") {
        h.activate();
      } else {
        return "the script has a command the explorer does not know: " + line;
      }
    } catch (const HarnessError&) {
      // refused, as a finger would be
    } catch (const std::exception& e) {
      return std::string("the program failed: ") + e.what();
    }
    return check();
  }

  // What must hold after every command.
  std::optional<std::string> check() {
    const std::string label = h.screen();
    seen_.insert(label);
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) {
      return "the screen shown, \"" + label + "\", is none of the screen table's";
    }
    for (const char* key : kKeys) {
      const auto value = store.get(key);
      if (!value) return std::string(key) + " is not stored";
      if (!ProgressStore::inRange(key, *value)) {
        return std::string(key) + " holds " + std::to_string(*value) + ", out of its range";
      }
    }
    // A song handed over fades away under the one that replaces it, from the frame the new one
    // starts: two plays at full volume are a fault only when they still are a frame later, with
    // neither falling.
    std::map<PlayId, double> volumes;
    for (const auto& song : songs) {
      int loud = 0;
      for (const auto& play : audio.playing()) {
        if (play.asset != song) continue;
        volumes[play.id] = play.volume;
        const auto before = lastVolumes.find(play.id);
        const bool fading = before != lastVolumes.end() && play.volume < before->second;
        loud += play.volume > 0.995 && !fading;
      }
      auto& since = doubled[song];
      if (loud <= 1) {
        since.reset();
      } else if (!since) {
        since = rt.frames();
      } else if (rt.frames() > *since) {
        return std::to_string(loud) + " plays of " + song + " at full volume";
      }
    }
    lastVolumes = std::move(volumes);
    if (label == "Exit" && !audio.playing().empty()) {
      return "sound while the program is in the background: " + h.playing();
    }
    return std::nullopt;
  }

  // Every object of the screen and the shared controls that a finger could touch now, by a
  // path that finds it.
  std::vector<std::string> touchable() {
    std::vector<std::string> paths;
    for (DisplayObject* layer : {&rt.stage().screenLayer(), &rt.stage().controlsLayer()}) {
      layer->forEach([&](DisplayObject& o) {
        if (&o == layer || o.name().empty() || !o.shown() || !o.bounds()) return;
        std::string path = o.name();
        for (DisplayObject* up = o.parent(); up && up != layer; up = up->parent()) {
          try {
            if (&h.object(path) == &o) break;
          } catch (const HarnessError&) {
          }
          path = up->name() + "." + path;
        }
        try {
          if (&h.object(path) == &o) paths.push_back(path);
        } catch (const HarnessError&) {
        }
      });
    }
    return paths;
  }

  bool canTouch(const std::string& path) const {
    try {
      h.pointOn(path);
      return true;
    } catch (const HarnessError&) {
      return false;
    }
  }

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
  std::string point() {
    return std::to_string(uniform(-40, 1190)) + " " + std::to_string(uniform(-40, 800));
  }
  std::string seconds(int lowMs, int highMs) { return number(uniform(lowMs, highMs) / 1000.0); }

  // The commands of one random action.
  std::vector<std::string> action() {
    if (!pending.empty()) return std::exchange(pending, {});
    if (held && uniform(0, 1) == 0) {
      held = false;
      return {"release " + point()};
    }
    const int roll = uniform(0, 99);
    std::vector<std::string> objects;
    if (roll < 60) objects = touchable();
    const auto any = [&] {
      return objects[static_cast<size_t>(uniform(0, int(objects.size()) - 1))];
    };
    if (roll < 30 && !objects.empty()) return {"tap " + any()};
    if (roll < 42 && !objects.empty())
      return {"drag " + any() + " " + point() + " " + seconds(50, 1500)};
    if (roll < 46 && !objects.empty()) {
      held = true;
      return {"hold " + any() + " " + point() + " " + seconds(50, 1000)};
    }
    if (roll < 54 && !objects.empty())
      return {"swipe " + any() + " " + std::to_string(uniform(-1, 1))};
    if (roll < 64) {
      std::vector<std::string> stroke = {"press " + point(), "wait 0.017"};
      for (int i = uniform(0, 4); i > 0; --i) {
        stroke.push_back("move " + point());
        stroke.push_back("wait " + seconds(17, 200));
      }
      if (uniform(0, 3) > 0) stroke.push_back("release " + point());
      return stroke;
    }
    if (roll < 67) {
      pending = {"activate"};
      return {"deactivate", "wait " + seconds(17, 2000)};
    }
    return {"wait " + seconds(17, roll < 90 ? 1000 : 5000)};
  }

  // The screen shown must give way within 90 s to its way out, tried once a second, or to
  // waiting; the background screen gives way to the return.
  std::optional<std::string> leave() {
    for (const char* line : {"release 0 0", "activate", "wait 0.1"}) {
      if (auto found = command(line)) return found;
    }
    const std::string from = h.screen();
    for (double waited = 0; waited < kLeaveWithin; waited += 1) {
      for (const char* way : kWaysOut) {
        if (!canTouch(way)) continue;
        if (auto found = command(std::string("tap ") + way)) return found;
        break;
      }
      if (auto found = command("wait 1")) return found;
      if (h.screen() != from) return std::nullopt;
    }
    return "the screen " + from + " could not be left within 90 s";
  }

  SimAudio audio;
  Runtime rt;
  std::mt19937_64 rng;
  MemoryStore store;
  std::ostringstream trace;
  Game game;
  Harness h;
  std::vector<std::string> labels;
  std::vector<std::string> songs;
  std::vector<std::string> pending;
  std::map<PlayId, double> lastVolumes;                         // of the songs, at the last check
  std::map<std::string, std::optional<std::uint64_t>> doubled;  // the frame two began at full
  bool held = false;
};

Explorer::Explorer(const GameAssets& assets) : assets_(assets) {}

std::optional<Finding> Explorer::explore(std::uint64_t seed, const Values& start, int actions,
                                         const std::vector<std::string>& prelude) {
  Run run(assets_, seed, start);
  auto report = [&](std::string what) { return Finding{std::move(what), seed, start, script_}; };
  if (auto found = run.command("wait 0.1")) return report(*found);
  for (const auto& line : prelude) {
    if (auto found = run.command(line)) return report(*found);
  }
  for (int i = 0; i < actions; ++i) {
    for (const auto& line : run.action()) {
      if (auto found = run.command(line)) return report(*found);
    }
  }
  if (auto found = run.leave()) return report(*found);
  return std::nullopt;
}

std::optional<Finding> Explorer::replay(std::uint64_t seed, const Values& start,
                                        const std::vector<std::string>& script) {
  Run run(assets_, seed, start);
  for (const auto& line : script) {
    if (auto found = run.command(line)) return Finding{*found, seed, start, script_};
  }
  if (auto found = run.leave()) return Finding{*found, seed, start, script_};
  return std::nullopt;
}

std::vector<std::string> Explorer::wayTo(const std::string& label, Values& start) {
  // The background screen is reached by going to the background.
  if (label == "Exit") return {"wait 4", "deactivate"};
  // A screen that a stored page names is reached as a child resumes a story: from the main
  // menu through the find-place screen, which jumps to the stored page.
  for (std::int64_t code = 1; code <= 3200; ++code) {
    if (pageLabel(code) != label) continue;
    for (auto& [key, value] : start) {
      if (key == ProgressStore::kPage) value = code;
    }
    return {"wait 4", "tap PlayButton"};
  }
  // Code 0 is the first opening page, which Play opens directly.
  if (label == pageLabel(0)) {
    for (auto& [key, value] : start) {
      if (key == ProgressStore::kPage) value = 0;
    }
    return {"wait 4", "tap PlayButton"};
  }
  return {};
}

Values Explorer::randomProgress(std::mt19937_64& rng) {
  std::vector<std::int64_t> codes;
  for (std::int64_t code = 0; code <= 3200; ++code) {
    if (!pageLabel(code).empty()) codes.push_back(code);
  }
  const auto pick = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(rng);
  };
  const std::int64_t count = pick(1, 30);
  return {
      {ProgressStore::kLocation, pick(0, 30)},
      {ProgressStore::kPage, codes[static_cast<size_t>(pick(0, std::int64_t(codes.size()) - 1))]},
      {ProgressStore::kShirtCount, count},
      {ProgressStore::kShirtSelection, pick(1, count)},
      {ProgressStore::kLostPoster, pick(0, 1)}};
}

}  // namespace md::monkey
