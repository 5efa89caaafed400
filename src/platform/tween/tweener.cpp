#include "platform/tween/tweener.h"

#include <algorithm>
#include <limits>

namespace md {
namespace {
constexpr double kEpsilon = 1e-9;
}

struct Tweener::Tween {
  TweenId id;
  OwnerId owner;
  double created;
  Motion motion;
  bool started = false;
  std::shared_ptr<const void> alive = std::make_shared<char>(0);
};

struct Tweener::Sequence {
  struct Lane {
    double at;
    std::unique_ptr<Motion> motion;  // null for a call
    std::function<void()> call;
    bool started = false;
    bool done = false;
  };
  SequenceId id;
  OwnerId owner;
  double duration;
  std::vector<Lane> lanes;
  std::function<void()> onEnd;
  bool playing = false;
  bool ended = false;
  double t = 0;     // seconds since its start, while stopped
  double base = 0;  // the time its start falls on, while playing
  std::shared_ptr<const void> alive = std::make_shared<char>(0);
};

struct Tweener::Due {
  bool sequenceEnd;
  double startTime;
  std::uint64_t order;
  std::weak_ptr<const void> alive;
  std::function<void()> fn;
};

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

TweenId Tweener::start(TweenSpec spec, OwnerId owner) {
  const TweenId id = nextId_++;
  tweens_.push_back(std::make_unique<Tween>(Tween{id, owner, now_, Motion(std::move(spec))}));
  return id;
}

void Tweener::startMotion(Motion& m) {
  m.begin();
  auto& others = running_[m.target()];
  for (Motion* other : others) {
    for (size_t i = 0; i < kPropCount; ++i) {
      if (m.props()[i]) other->release(static_cast<Prop>(i));
    }
  }
  others.push_back(&m);
}

void Tweener::finishMotion(Motion& m) {
  auto it = running_.find(m.target());
  if (it == running_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &m), list.end());
  if (list.empty()) running_.erase(it);
}

void Tweener::startIfDue(Tween& t, std::vector<Due>& due) {
  Motion& m = t.motion;
  if (t.started || !m.targetAlive()) return;
  const TweenSpec& spec = m.spec();
  if (now_ - t.created + kEpsilon < spec.startDelay()) return;
  t.started = true;
  startMotion(m);
  if (spec.startFn())
    due.push_back({false, t.created + spec.startDelay(), t.id, t.alive, spec.startFn()});
}

bool Tweener::stepTween(Tween& t, std::vector<Due>& due) {
  Motion& m = t.motion;
  if (!m.targetAlive()) {
    if (t.started) finishMotion(m);
    return false;
  }
  const TweenSpec& spec = m.spec();
  const double local = now_ - t.created;
  if (!t.started) return true;
  // Left with nothing to drive by newer tweens: cancelled for good, without its completion.
  if (m.props().any() && !m.drivesAnything()) {
    finishMotion(m);
    return false;
  }
  const double run = local - spec.startDelay();
  double progress = spec.duration() > 0 ? run / spec.duration() : 1;
  if (progress + kEpsilon >= 1) progress = 1;  // the last frame lands exactly on the targets
  m.apply(progress);
  if (progress + kEpsilon >= 1) {
    finishMotion(m);
    if (spec.endFn())
      due.push_back({false, t.created + spec.startDelay(), t.id, t.alive, spec.endFn()});
    return false;
  }
  return true;
}

void Tweener::stepSequence(Sequence& s, std::vector<Due>& due) {
  if (!s.playing) return;
  s.t = now_ - s.base;
  bool allDone = true;
  for (auto& lane : s.lanes) {
    if (lane.done) continue;
    if (!lane.motion) {
      if (s.t + kEpsilon >= lane.at) {
        lane.done = true;
        if (lane.call) due.push_back({false, s.base + lane.at, s.id, s.alive, lane.call});
      } else {
        allDone = false;
      }
      continue;
    }
    Motion& m = *lane.motion;
    const TweenSpec& spec = m.spec();
    const double begins = lane.at + spec.startDelay();
    if (!m.targetAlive()) {
      if (lane.started) finishMotion(m);
      lane.done = true;
      continue;
    }
    if (!lane.started) {
      if (s.t + kEpsilon < begins) {
        allDone = false;
        continue;
      }
      lane.started = true;
      startMotion(m);
      if (spec.startFn()) due.push_back({false, s.base + begins, s.id, s.alive, spec.startFn()});
    }
    if (m.props().any() && !m.drivesAnything()) {
      finishMotion(m);
      lane.done = true;
      continue;
    }
    double progress = spec.duration() > 0 ? (s.t - begins) / spec.duration() : 1;
    if (progress + kEpsilon >= 1) progress = 1;
    m.apply(progress);
    if (progress + kEpsilon >= 1) {
      lane.done = true;
      finishMotion(m);
      if (spec.endFn()) due.push_back({false, s.base + begins, s.id, s.alive, spec.endFn()});
    } else {
      allDone = false;
    }
  }
  if (allDone && s.t + kEpsilon >= s.duration && !s.ended) {
    s.ended = true;
    s.playing = false;
    s.t = s.duration;
    if (s.onEnd) due.push_back({true, s.base, s.id, s.alive, s.onEnd});
  }
}

void Tweener::advance() {
  // Operations may start further tweens due in this same frame; a bound keeps a loop of
  // zero-length steps from holding the frame for ever.
  for (int pass = 0; pass < 64; ++pass) {
    std::vector<Due> due;
    std::vector<std::unique_ptr<Tween>> keep;
    keep.reserve(tweens_.size());
    finishing_.clear();
    // Tweens due to start take their start values from the picture as it stands, before
    // anything moves in this frame.
    for (auto& t : tweens_) startIfDue(*t, due);
    for (auto& t : tweens_) {
      (stepTween(*t, due) ? keep : finishing_).push_back(std::move(t));
    }
    tweens_ = std::move(keep);
    for (size_t i = 0; i < sequences_.size(); ++i) stepSequence(*sequences_[i], due);
    if (due.empty()) return;
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
      if (a.sequenceEnd != b.sequenceEnd) return !a.sequenceEnd;
      if (a.startTime != b.startTime) return a.startTime < b.startTime;
      return a.order < b.order;
    });
    for (auto& d : due) {
      // An operation run before may have cancelled or dropped the ones after it.
      if (d.alive.expired()) continue;
      auto fn = d.fn;
      fn();
      if (afterEach_) afterEach_();
    }
  }
  finishing_.clear();
}

double Tweener::nextChange() const {
  double next = std::numeric_limits<double>::infinity();
  // A motion that has begun: at once, unless it holds its values until its end.
  const auto running = [&](const Motion& m, double ends) {
    next = std::min(next, m.still() ? ends : now_);
  };
  for (const auto& t : tweens_) {
    const TweenSpec& spec = t->motion.spec();
    const double begins = t->created + spec.startDelay();
    if (!t->motion.targetAlive()) {
      next = now_;  // let go of at the next frame
    } else if (t->started) {
      running(t->motion, begins + spec.duration());
    } else {
      next = std::min(next, begins);
    }
  }
  for (const auto& s : sequences_) {
    if (!s->playing) continue;
    next = std::min(next, s->base + s->duration);
    for (const auto& lane : s->lanes) {
      if (lane.done) continue;
      if (!lane.motion) {
        next = std::min(next, s->base + lane.at);
        continue;
      }
      const TweenSpec& spec = lane.motion->spec();
      const double begins = s->base + lane.at + spec.startDelay();
      if (!lane.motion->targetAlive()) {
        next = now_;
      } else if (lane.started) {
        running(*lane.motion, begins + spec.duration());
      } else {
        next = std::min(next, begins);
      }
    }
  }
  return std::max(next, now_);
}

void Tweener::cancelWhere(const std::function<bool(const Animatable&)>& matches) {
  for (auto& t : finishing_) {
    if (!t->motion.targetAlive() || matches(*t->motion.target())) t->alive.reset();
  }
  std::vector<std::unique_ptr<Tween>> keep;
  for (auto& t : tweens_) {
    Motion& m = t->motion;
    if (m.targetAlive() && !matches(*m.target())) {
      keep.push_back(std::move(t));
    } else if (t->started) {
      finishMotion(m);
    }
  }
  tweens_ = std::move(keep);
  for (auto& s : sequences_) {
    for (auto& lane : s->lanes) {
      if (lane.motion && lane.started && !lane.done && lane.motion->targetAlive() &&
          matches(*lane.motion->target())) {
        lane.motion->releaseAll();
      }
    }
  }
}

void Tweener::cancelAll(const Animatable& target) {
  cancelWhere([&](const Animatable& a) { return &a == &target; });
}

void Tweener::takeOver(const Animatable& target, std::initializer_list<Prop> props) {
  auto it = running_.find(&target);
  if (it == running_.end()) return;
  for (Motion* m : it->second) {
    for (Prop p : props) m->release(p);
  }
}

SequenceId Tweener::sequence(SequenceSpec spec, OwnerId owner) {
  auto s = std::make_unique<Sequence>();
  s->id = nextId_++;
  s->owner = owner;
  s->duration = spec.duration();
  s->onEnd = spec.endFn();
  for (const auto& lane : spec.lanes()) {
    Sequence::Lane l{lane.at, nullptr, lane.call};
    if (lane.tween) l.motion = std::make_unique<Motion>(*lane.tween);
    s->lanes.push_back(std::move(l));
  }
  const SequenceId id = s->id;
  sequences_.push_back(std::move(s));
  return id;
}

Tweener::Sequence* Tweener::findSequence(SequenceId id) const {
  for (const auto& s : sequences_) {
    if (s->id == id) return s.get();
  }
  return nullptr;
}

void Tweener::play(SequenceId id) {
  Sequence* s = findSequence(id);
  if (!s || s->playing) return;
  if (s->ended) {
    restart(id);
    return;
  }
  s->playing = true;
  s->base = now_ - s->t;
}

void Tweener::forgetQueued(Sequence& s) { s.alive = std::make_shared<char>(0); }

void Tweener::stop(SequenceId id) {
  Sequence* s = findSequence(id);
  if (!s) return;
  // Also when it ended in this very frame: its end operation, still queued, must not run.
  forgetQueued(*s);
  if (!s->playing) return;
  s->t = now_ - s->base;
  s->playing = false;
}

void Tweener::resetSequence(Sequence& s) {
  // Later lanes first, so that where lanes share a property the earliest start value wins.
  std::vector<Sequence::Lane*> order;
  for (auto& lane : s.lanes) order.push_back(&lane);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->at > b->at; });
  for (auto* lane : order) {
    if (!lane->motion) continue;
    if (lane->started && !lane->done) finishMotion(*lane->motion);
    lane->motion->restoreFirstStart();
  }
  for (auto& lane : s.lanes) lane.started = lane.done = false;
  s.ended = false;
  s.t = 0;
}

void Tweener::restart(SequenceId id) {
  Sequence* s = findSequence(id);
  if (!s) return;
  forgetQueued(*s);
  resetSequence(*s);
  s->playing = true;
  s->base = now_;
}

bool Tweener::playing(SequenceId id) const {
  const Sequence* s = findSequence(id);
  return s && s->playing;
}

void Tweener::remove(SequenceId id) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const auto& s) { return s->id == id; });
  if (it == sequences_.end()) return;
  for (auto& lane : (*it)->lanes) {
    if (lane.motion && lane.started && !lane.done) finishMotion(*lane.motion);
  }
  sequences_.erase(it);
}

void Tweener::dropOwner(OwnerId owner) {
  for (auto& t : finishing_) {
    if (t->owner == owner) t->alive.reset();
  }
  std::vector<std::unique_ptr<Tween>> keep;
  for (auto& t : tweens_) {
    if (t->owner != owner) {
      keep.push_back(std::move(t));
    } else if (t->started) {
      finishMotion(t->motion);
    }
  }
  tweens_ = std::move(keep);
  std::vector<SequenceId> gone;
  for (const auto& s : sequences_) {
    if (s->owner == owner) gone.push_back(s->id);
  }
  for (SequenceId id : gone) remove(id);
}

}  // namespace md
