#include "platform/common/heap.h"

#include <malloc.h>

namespace md {
namespace {

// A small picture's pixels: below this, blocks come and go too often for a mapping each.
constexpr int kLargeBlock = 256 << 10;

}  // namespace

void returnFreedMemory() { malloc_trim(0); }

void mapLargeBlocksApart() { mallopt(M_MMAP_THRESHOLD, kLargeBlock); }

void useOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace md
