// The route heap: blocks of every size stay apart and keep what was written into them while
// others come and go, and the heap counts nothing once they are all given back.
#include "route/RouteHeap.h"

#include "support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <random>
#include <vector>

namespace {

struct Block {
  unsigned char* at;
  std::size_t bytes;
  unsigned char mark;
};

bool intact(const Block& b) {
  for (std::size_t i = 0; i < b.bytes; ++i)
    if (b.at[i] != b.mark) return false;
  return true;
}

// Blocks of 4000 bytes, each written, until n are taken or the heap refuses one; then checks
// that the heap counts just the blocks taken beside the base it counted before. As an exit
// code: 0 when a refusal came as asked (refused) and the count holds, 1 for a refusal not as
// asked, 2 for a wrong count.
int takeBlocks(std::vector<Block>& live, std::size_t n, bool refused, std::size_t base) {
  bool failed = false;
  try {
    while (live.size() < n) {
      Block b{static_cast<unsigned char*>(RouteHeapAllocate(4000)), 4000, static_cast<unsigned char>(live.size())};
      std::memset(b.at, b.mark, b.bytes);
      live.push_back(b);
    }
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed != refused) return 1;
  return RouteHeapBytes() == base + live.size() * 4000 ? 0 : 2;
}

// For a child process: a route past 128 MB (regions taken ahead), then the address space
// limited to about 20 MB above what the process holds, so that the heap's next regions
// cannot be mapped, then the limit lifted again. The exit code's tens tell the step that
// failed (1 before the limit, 2 and 3 the refusals under it, 4 after it), its ones how; 3 a
// block that lost what was written into it, 4 a wrong count at the end.
int allocateAroundALimit() {
  const std::size_t base = RouteHeapBytes();
  std::vector<Block> live;
  live.reserve(200000);
  if (int e = takeBlocks(live, 40000, false, base)) return 10 + e;
  AddressSpaceLimit limit(std::size_t(20) << 20);
  if (int e = takeBlocks(live, live.capacity(), true, base)) return 20 + e;
  // A second refusal leaves it as the first did.
  if (int e = takeBlocks(live, live.capacity(), true, base)) return 30 + e;
  limit.lift();
  if (int e = takeBlocks(live, live.size() + 50000, false, base)) return 40 + e;
  for (const Block& b : live)
    if (!intact(b)) return 3;
  for (const Block& b : live) RouteHeapRelease(b.at, b.bytes);
  return RouteHeapBytes() == base ? 0 : 4;
}

} // namespace

TEST(RouteHeap, BlocksStayApartAndAreCountedUntilGivenBack) {
  const std::size_t before = RouteHeapBytes();
  std::mt19937 random(7);
  std::vector<Block> live;
  for (int round = 0; round < 3; ++round) {
    // Sizes of every kind: tiny, odd, the largest the heap carves and beyond it.
    for (int i = 0; i < 20000; ++i) {
      const std::size_t bytes = i % 500 == 0 ? 16384 + std::size_t(i % 3) : i % 50 == 0 ? 1 + random() % 16384 : 1 + random() % 700;
      Block b{static_cast<unsigned char*>(RouteHeapAllocate(bytes)), bytes, static_cast<unsigned char>(random())};
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % 16, 0u);
      std::memset(b.at, b.mark, bytes);
      live.push_back(b);
      if (random() % 3 == 0) { // give back one at random: its place is taken again later
        const std::size_t j = random() % live.size();
        ASSERT_TRUE(intact(live[j]));
        RouteHeapRelease(live[j].at, live[j].bytes);
        live[j] = live.back();
        live.pop_back();
      }
    }
    for (const Block& b : live) ASSERT_TRUE(intact(b));
    EXPECT_GT(RouteHeapBytes() + 1, before); // (0 where the address checker sees every block)
    for (const Block& b : live) RouteHeapRelease(b.at, b.bytes);
    live.clear();
    EXPECT_EQ(RouteHeapBytes(), before) << "round " << round;
  }
}

TEST(RouteHeap, BlocksOfARouteOverManyRegionsKeepWhatWasWritten) {
  // About 200 MB: past 128 MB the heap takes regions ahead while these are carved and written.
  std::vector<Block> live;
  for (int i = 0; i < 50000; ++i) {
    Block b{static_cast<unsigned char*>(RouteHeapAllocate(4000)), 4000, static_cast<unsigned char>(i)};
    std::memset(b.at, b.mark, b.bytes);
    live.push_back(b);
  }
  for (const Block& b : live) ASSERT_TRUE(intact(b));
  for (const Block& b : live) RouteHeapRelease(b.at, b.bytes);
}

// A block the system refuses to map leaves the heap as it was: the blocks taken keep what was
// written, the count holds, and once memory is there again the heap goes on where it stopped.
TEST(RouteHeap, ARefusedRegionLeavesTheHeapAsItWas) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave, "
                  "and gives every block its own allocation (no heap regions)";
#else
  EXPECT_EQ(InChild(allocateAroundALimit), "exit 0");
#endif
}
