#include "platform/common/heap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace md {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's, which keeps freed memory aside
#else
constexpr bool kOwnAllocator = false;
#endif

// Kept where the compiler cannot see it unused, so the block is really made.
void* volatile block = nullptr;

// Bytes of this process resident now.
long resident() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, pages = 0;
  statm >> size >> pages;
  return pages * sysconf(_SC_PAGESIZE);
}

// Twelve pictures of 1 MB, written, made once a larger block was freed: from then on the
// allocator serves blocks of their size from its heap unless told otherwise.
std::vector<char*> screenOfPictures() {
  block = std::malloc(16 << 20);
  std::free(block);
  std::vector<char*> pictures;
  for (int i = 0; i < 12; ++i) {
    pictures.push_back(static_cast<char*>(std::malloc(1 << 20)));
    if (pictures.back()) std::memset(pictures.back(), 1, 1 << 20);
  }
  return pictures;
}

// A screen's pictures freed in the middle of the heap, where freeing alone gives nothing back.
TEST(HeapTest, FreedMemoryInsideTheHeapGoesBack) {
  if (kOwnAllocator) GTEST_SKIP() << "another allocator";
  const std::vector<char*> pictures = screenOfPictures();
  for (char* p : pictures) ASSERT_NE(p, nullptr);
  char* after = static_cast<char*>(std::malloc(4096));  // keeps them off the heap's end
  ASSERT_NE(after, nullptr);
  for (char* p : pictures) std::free(p);
  const long before = resident();
  returnFreedMemory();
  EXPECT_LT(resident(), before - (8 << 20));
  std::free(after);
}

// The heaps the allocator keeps, as it describes them.
int heaps() {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  malloc_info(0, out);
  std::fclose(out);
  const std::string xml(text, size);
  std::free(text);
  int n = 0;
  for (size_t at = xml.find("<heap nr="); at != std::string::npos;
       at = xml.find("<heap nr=", at + 1)) {
    ++n;
  }
  return n;
}

TEST(HeapTest, OtherThreadsAllocateInTheOneHeap) {
  if (kOwnAllocator) GTEST_SKIP() << "another allocator";
  useOneHeap();
  const int before = heaps();
  std::thread([] {
    block = std::malloc(1000);
    std::free(block);
  }).join();
  EXPECT_EQ(heaps(), before);
}

// A picture's pixels go back the moment they are freed, in the middle of the heap or not, even
// after a larger block was freed before them.
TEST(HeapTest, LargeBlocksGoBackTheMomentTheyAreFreed) {
  if (kOwnAllocator) GTEST_SKIP() << "another allocator";
  mapLargeBlocksApart();
  const std::vector<char*> pictures = screenOfPictures();
  for (char* p : pictures) ASSERT_NE(p, nullptr);
  char* after = static_cast<char*>(std::malloc(4096));
  ASSERT_NE(after, nullptr);
  const long before = resident();
  for (char* p : pictures) std::free(p);
  EXPECT_LT(resident(), before - (8 << 20));
  std::free(after);
}

}  // namespace
}  // namespace md
