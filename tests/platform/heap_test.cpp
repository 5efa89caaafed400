#include "platform/common/heap.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace md {
namespace {

// Kept where the compiler cannot see it unused, so the blocks are really made.
void* volatile block = nullptr;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's, which takes no such settings
#else
constexpr bool kOwnAllocator = false;
#endif

// The heap and the blocks mapped apart from it: what the allocator holds of the system.
size_t held() {
  const struct mallinfo2 m = mallinfo2();
  return m.arena + m.hblkhd;
}

// Freeing a large block would otherwise raise the allocator's thresholds past the next one, which
// would then be carved out of the heap and kept there after it is freed.
TEST(HeapTest, BlocksSmallerThanOneFreedBeforeGoBackWhenFreed) {
  if (kOwnAllocator) GTEST_SKIP() << "another allocator";
  returnLargeBlocksWhenFreed();
  block = std::malloc(8 << 20);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, 8 << 20);
  std::free(block);
  // A screen's pictures: more of them than the heap has room for already.
  const size_t before = held();
  std::vector<void*> pictures;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(std::malloc(1 << 20));
    ASSERT_NE(pictures.back(), nullptr);
    std::memset(pictures.back(), 1, 1 << 20);
  }
  for (void* p : pictures) std::free(p);
  EXPECT_LE(held(), before + (256 << 10));
}

}  // namespace
}  // namespace md
