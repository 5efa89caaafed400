#include "render.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "blocks.h"
#include "effects.h"
#include "levels.h"
#include "noise.h"
#include "recipe_parser.h"

namespace md::synth {
namespace {

// The loudest a finished sample may be: headroom for the 16-bit rounding and for players that
// resample.
constexpr double kCeilingDb = -0.5;
// Sounds levelled by loudness keep their peaks this far down, clear of the ceiling.
constexpr double kLoudnessCeilingDb = -1;
// Trailing samples this far below the peak are cut off a one-shot sound.
constexpr double kSilenceBelowPeak = 1e-4;
constexpr double kEndFade = 0.003;
constexpr double kCutFade = 0.1;

std::size_t offsetOf(double seconds) { return toFrames(seconds); }

Samples group(const GroupBlock& g, const Context& ctx) {
  Samples out;
  for (const NodePtr& layer : g.layers) {
    mixInto(out, renderNode(*layer, ctx), offsetOf(layer->start), 1.0f);
  }
  return out;
}

std::vector<double> repeatTimes(const RepeatBlock& r) {
  if (!r.times.empty()) return r.times;
  std::vector<double> times;
  for (int k = 0; k < r.count; ++k) {
    if (r.span <= 0) {
      times.push_back(k * r.interval);
      continue;
    }
    // Evenly spaced points of an eased motion: ease-out slows down, ease-in speeds up.
    const double u = static_cast<double>(k) / r.count;
    double f = u;
    if (r.ease == RepeatBlock::Ease::Out) f = 1.0 - std::pow(1.0 - u, 1.0 / r.power);
    if (r.ease == RepeatBlock::Ease::In) f = std::pow(u, 1.0 / r.power);
    times.push_back(r.span * f);
  }
  return times;
}

Samples repeat(const RepeatBlock& r, std::uint64_t id, const Context& ctx) {
  Rng rng(mixSeed(ctx.seed, id));
  const std::vector<double> times = repeatTimes(r);
  Samples out;
  double gain = 1;
  for (std::size_t k = 0; k < times.size(); ++k) {
    Context c = ctx;
    c.length.reset();
    c.seed = mixSeed(mixSeed(ctx.seed, id), k + 1);
    const double t = std::max(0.0, times[k] + r.jitter * rng.bipolar());
    const double semitones = r.pitchStep * static_cast<double>(k) + r.pitchJitter * rng.bipolar();
    c.pitch = ctx.pitch * std::exp2(semitones / 12.0);
    const double g = gain * (1.0 + r.gainJitter * rng.bipolar());
    mixInto(out, renderNode(*r.body, c), offsetOf(t + r.body->start), static_cast<float>(g));
    gain *= r.gainStep;
  }
  return out;
}

Samples notes(const NotesBlock& n, std::uint64_t id, const Context& ctx) {
  Rng rng(mixSeed(ctx.seed, id));
  const double beat = 60.0 / n.tempo;
  Samples out;
  std::uint64_t index = 0;
  double end = 0;
  for (const NoteEvent& e : n.events) {
    end = std::max(end, (e.beat + e.beats) * beat);
    for (double freq : e.freqs) {
      Context c = ctx;
      c.seed = mixSeed(mixSeed(ctx.seed, id), ++index);
      c.pitch = ctx.pitch * freq / n.root;
      if (n.legato > 0) c.length = e.beats * beat * n.legato;
      const double g = 1.0 + n.gainJitter * rng.bipolar();
      mixInto(out, renderNode(*n.voice, c), offsetOf(e.beat * beat + n.voice->start),
              static_cast<float>(g));
    }
  }
  if (out.size() < offsetOf(end)) out.resize(offsetOf(end), 0.0f);  // trailing rests count
  return out;
}

double loudestOf(const std::vector<Samples>& channels) {
  double peak = 0;
  for (const Samples& c : channels) {
    for (float x : c) peak = std::max(peak, static_cast<double>(std::fabs(x)));
  }
  return peak;
}

// A one-shot sound: cut to its length, or to where it has died away, ending without a click.
void finishOneShot(std::vector<Samples>& channels, std::optional<double> length) {
  const double quiet = loudestOf(channels) * kSilenceBelowPeak;
  std::size_t end = 0;
  for (const Samples& c : channels) {
    for (std::size_t i = c.size(); i > end; --i) {
      if (std::fabs(c[i - 1]) > quiet) {
        end = i;
        break;
      }
    }
  }
  const std::size_t frames = length ? toFrames(*length) : end;
  // A sound cut short while still ringing fades out over its last moments.
  const double fadeSeconds =
      end > frames ? std::min(kCutFade, 0.1 * static_cast<double>(frames) / kSampleRate) : kEndFade;
  const std::size_t fade = std::min(frames, toFrames(fadeSeconds));
  for (Samples& c : channels) {
    c.resize(frames, 0.0f);
    for (std::size_t i = 0; i < fade; ++i) {
      c[frames - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
    }
  }
}

[[noreturn]] void fail(const Recipe& r, const std::string& what) {
  throw RecipeError("recipe '" + r.name + "': " + what);
}

}  // namespace

Samples renderNode(const Node& node, const Context& ctx) {
  Samples s = std::visit(
      [&](const auto& block) -> Samples {
        using T = std::decay_t<decltype(block)>;
        if constexpr (std::is_same_v<T, ToneBlock>) return renderTone(block, ctx);
        if constexpr (std::is_same_v<T, NoiseBlock>) return renderNoise(block, node.id, ctx);
        if constexpr (std::is_same_v<T, ModesBlock>) return renderModes(block, ctx);
        if constexpr (std::is_same_v<T, GroupBlock>) return group(block, ctx);
        if constexpr (std::is_same_v<T, RepeatBlock>) return repeat(block, node.id, ctx);
        if constexpr (std::is_same_v<T, NotesBlock>) return notes(block, node.id, ctx);
      },
      node.block);
  const double length = static_cast<double>(s.size()) / kSampleRate;
  applyEffects(s, node.fx, length, ctx);
  if (node.gain != 1) {
    for (float& x : s) x *= static_cast<float>(node.gain);
  }
  return s;
}

Sound renderRecipe(const Recipe& recipe) {
  Sound sound;
  for (int ch = 0; ch < recipe.channels; ++ch) {
    Context ctx;
    ctx.seed = seedOf(recipe.name);
    ctx.channel = ch;
    sound.channels.push_back(renderNode(*recipe.root, ctx));
  }
  if (recipe.loop) {
    // Everything that rings past the end (notes, reverberation) sounds again at the start,
    // exactly as it would when the player jumps back: the loop has no seam.
    for (Samples& c : sound.channels) c = foldLoop(c, toFrames(*recipe.length));
  } else {
    finishOneShot(sound.channels, recipe.length);
  }
  const auto& layers = std::get<GroupBlock>(recipe.root->block).layers;
  if (layers.empty()) {
    if (sound.frames() == 0) fail(recipe, "a silent recipe needs its 'length'");
    return sound;  // silence on purpose
  }
  const double peak = peakOf(sound);
  const double measured = recipe.level.kind == Level::Kind::Peak  ? peak
                          : recipe.level.kind == Level::Kind::Rms ? rmsOf(sound)
                                                                  : loudnessOf(sound);
  if (!(measured > 0)) fail(recipe, "it renders silence");
  double gain = fromDb(recipe.level.db) / measured;
  if (recipe.level.kind == Level::Kind::Loudness) {
    // A short knock cannot be as loud as a long rustle without clipping: it stays under the
    // ceiling, a little quieter.
    gain = std::min(gain, fromDb(kLoudnessCeilingDb) / peak);
  } else if (toDb(peak * gain) > kCeilingDb) {
    std::ostringstream m;
    m.precision(3);
    m << "at " << recipe.level.db << " dBFS RMS its peaks would reach " << toDb(peak * gain)
      << " dBFS; lower the level or soften the peaks";
    fail(recipe, m.str());
  }
  for (Samples& c : sound.channels) {
    for (float& x : c) x = static_cast<float>(x * gain);
  }
  return sound;
}

}  // namespace md::synth
