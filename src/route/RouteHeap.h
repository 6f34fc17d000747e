#pragma once
// The memory of a route's bulk: the stations' cells, and the strokes' points, kept lines and
// stroke lists. A large route holds millions of such small blocks; they are carved from
// huge-page regions (HugeRegion), which spares most of the page faults that filling them would
// otherwise cost; past 128 MB, the system fills in the pages of the region ahead on a thread
// of its own. Freed blocks are reused by size; once every block is freed, the heap is filled
// afresh from its first regions (kept for the next route, already in memory) and the others go
// back to the system.
#include <cstddef>

// A block of `bytes` (aligned to 16); give it back with the same size.
void* RouteHeapAllocate(std::size_t bytes);
void RouteHeapRelease(void* block, std::size_t bytes) noexcept;
// The bytes of the blocks handed out and not given back.
std::size_t RouteHeapBytes();

template <typename T>
struct RouteAlloc {
  static_assert(alignof(T) <= 16);
  using value_type = T;
  RouteAlloc() = default;
  template <typename U>
  RouteAlloc(const RouteAlloc<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(RouteHeapAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { RouteHeapRelease(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const RouteAlloc<U>&) const noexcept {
    return true;
  }
};
