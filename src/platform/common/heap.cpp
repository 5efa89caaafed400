#include "platform/common/heap.h"

#include <malloc.h>

namespace md {

void returnFreedMemory() { malloc_trim(0); }

}  // namespace md
