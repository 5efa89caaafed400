#include "platform/common/heap.h"

#include <malloc.h>

namespace md {

void returnFreedMemory() { malloc_trim(0); }

void useOneHeap() { mallopt(M_ARENA_MAX, 1); }

}  // namespace md
