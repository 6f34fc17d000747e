// The route heap: blocks of every size stay apart and keep what was written into them while
// others come and go, and the heap counts nothing once they are all given back.
#include "route/RouteHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
