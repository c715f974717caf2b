#include "MirvoApp/Base/HeapRelease.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The resident memory of this process, in bytes, from /proc/self/statm.
long residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// What a page left behind does to the heap: many blocks written and freed, each with a small one
// still in use after it, so that the freed memory lies in holes inside the heap and not at its end,
// where the allocator would give it back by itself.
TEST(HeapRelease, TheFreedMemoryInsideTheHeapGoesBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library keeps its own heaps";
#endif
    constexpr std::size_t blocks = 1024;
    constexpr std::size_t blockSize = 48 * 1024; // below the size the allocator maps on its own
    std::vector<void*> made;
    std::vector<void*> kept;
    made.reserve(blocks);
    kept.reserve(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        void* block = std::malloc(blockSize);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5a, blockSize);
        made.push_back(block);
        kept.push_back(std::malloc(2048));
    }
    for (void* block : made) {
        std::free(block);
    }
    const long before = residentBytes();
    ASSERT_TRUE(HeapRelease::now());
    const long after = residentBytes();
    for (void* block : kept) {
        std::free(block);
    }
    // Some 48 MiB were freed; most of it is resident until given back.
    EXPECT_GT(before - after, 32L * 1024 * 1024) << "before " << before << ", after " << after;
}

} // namespace
