#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/tween/motion.h"
#include "platform/tween/tween_spec.h"

namespace md {

using OwnerId = std::uint64_t;
inline constexpr OwnerId kApplicationOwner = 0;
using TweenId = std::uint64_t;
using SequenceId = std::uint64_t;

// Runs every tween and sequence against virtual time. A tween's duration counts from the frame
// it was started in; completions of one frame run in the order the tweens started, each
// sequence's end operation after them. A tween cancelled, or a sequence stopped, restarted or
// removed, by an operation of the frame runs none of its own operations queued in that frame.
class Tweener {
 public:
  Tweener();
  ~Tweener();

  // The time of the frame now being handled; tweens started from here on count from it.
  void beginFrame(double now) { now_ = now; }
  double now() const { return now_; }
  // Moves every tween and playing sequence to the current frame's time and runs what is due.
  void advance();
  // The earliest virtual time at which a tween or sequence may change a value or run an
  // operation: now() when that may be at the next frame, infinity when nothing waits. A tween
  // still waiting for its delay counts from its start, a hold (values standing still) from its
  // end, a stopped sequence not at all.
  double nextChange() const;

  TweenId start(TweenSpec spec, OwnerId owner = kApplicationOwner);
  // Cancels the tweens of every target that matches (waiting ones too), without completions.
  void cancelWhere(const std::function<bool(const Animatable&)>& matches);
  void cancelAll(const Animatable& target);
  // Something else now drives these properties of the target (a finger, say): every running
  // tween and sequence lane gives them up, as to a newer tween.
  void takeOver(const Animatable& target, std::initializer_list<Prop> props);

  // Created stopped at its start.
  SequenceId sequence(SequenceSpec spec, OwnerId owner = kApplicationOwner);
  void play(SequenceId id);
  void stop(SequenceId id);
  // Puts every lane back to the values it started from first, without running any of their
  // operations, and plays from the start.
  void restart(SequenceId id);
  bool playing(SequenceId id) const;
  void remove(SequenceId id);

  // Runs after every operation a tween or sequence calls.
  void setAfterEach(std::function<void()> fn) { afterEach_ = std::move(fn); }

  // Drops everything the owner started: nothing of it runs any more.
  void dropOwner(OwnerId owner);
  size_t tweenCount() const { return tweens_.size(); }

 private:
  struct Tween;
  struct Sequence;
  struct Due;

  void startMotion(Motion& m);
  void finishMotion(Motion& m);
  void startIfDue(Tween& t, std::vector<Due>& due);
  bool stepTween(Tween& t, std::vector<Due>& due);
  void stepSequence(Sequence& s, std::vector<Due>& due);
  Sequence* findSequence(SequenceId id) const;
  void resetSequence(Sequence& s);
  // Operations of the sequence queued earlier in the frame now running will not run.
  void forgetQueued(Sequence& s);

  std::function<void()> afterEach_;
  double now_ = 0;
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Tween>> tweens_;
  // Tweens that ended in the pass now running, kept until their completions have run.
  std::vector<std::unique_ptr<Tween>> finishing_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  // Motions running now, by target, for takeover when a newer one starts.
  std::unordered_map<const Animatable*, std::vector<Motion*>> running_;
};

}  // namespace md
