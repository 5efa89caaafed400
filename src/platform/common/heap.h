#pragma once

namespace md {

// Hands the free memory inside the heap back to the system. The allocator keeps what is freed
// for the next blocks, which is what a screen being made wants (its pictures and the librsvg
// layers under them come and go many times a frame), but once the screen is made what the old
// one held would stay resident. For the moment a new screen's art is all made.
void returnFreedMemory();

// Blocks of a picture's size or more get pages of their own, which go back to the system the
// moment they are freed. Left to itself the allocator raises that threshold to the largest block
// freed yet (up to 32 MB), and from then on serves pictures from its heap, where what a let-go
// screen held stays resident among the blocks still in use. Called first thing in main().
void mapLargeBlocksApart();

// One heap for every thread of the program. A sound decoded on a thread of its own would
// otherwise be made in a heap of that thread's, whose freed blocks the next decodes there do not
// fill as well, and the program would keep more resident. Called first thing in main().
void useOneHeap();

}  // namespace md
