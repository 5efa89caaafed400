#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/tween/tweener.h"

namespace md {

enum class Event : std::uint8_t {
  Press,
  Move,
  Release,
  Swipe,
  Frame,
  FrameEnd,
  SoundEnd,
  Activate,
  Deactivate
};

// Who listens to what: (source, event, owner, member function). Registering the same key twice
// has no further effect; removing a key that is not registered does nothing.
struct HandlerKey {
  const void* source = nullptr;  // the object, or the play, listened to
  std::uint64_t sourceId = 0;    // a play's id, where the source is a play
  Event event = Event::Press;
  OwnerId owner = kApplicationOwner;
  const void* instance = nullptr;
  std::array<unsigned char, 16> function{};

  bool operator==(const HandlerKey& o) const {
    return source == o.source && sourceId == o.sourceId && event == o.event && owner == o.owner &&
           instance == o.instance && function == o.function;
  }

  template <class C, class F>
  static HandlerKey of(const void* source, Event event, OwnerId owner, const C* self, F C::*fn) {
    static_assert(sizeof(fn) <= 16, "member function pointer too large for a handler key");
    HandlerKey k;
    k.source = source;
    k.event = event;
    k.owner = owner;
    k.instance = self;
    std::memcpy(k.function.data(), &fn, sizeof(fn));
    return k;
  }
};

}  // namespace md
