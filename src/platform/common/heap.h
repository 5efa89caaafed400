#pragma once

namespace md {

// Makes every large block (a picture, a decoded sound) a mapping of its own that goes back to
// the system the moment it is freed. Left to itself the allocator raises that threshold to the
// largest block freed so far, after which pictures and sounds are carved out of the heap and
// what a screen let go stays resident. For the start of main(), before the first large block.
void returnLargeBlocksWhenFreed();

}  // namespace md
