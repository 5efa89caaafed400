#include "platform/common/heap.h"

#include <malloc.h>

namespace md {

void returnLargeBlocksWhenFreed() {
  // The allocator's own starting values; setting them stops it from moving them.
  constexpr int kMapFrom = 128 * 1024;
  constexpr int kTrimPast = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMapFrom);
  mallopt(M_TRIM_THRESHOLD, kTrimPast);
}

}  // namespace md
