#pragma once
// Anonymous memory the system may back with huge pages: one page fault for each 2 MB touched
// instead of one for each 4 KB. Worth it for memory filled in bulk (a large file read in pieces
// into millions of small blocks carved from one region). Only the pages touched are resident.
#include <cstddef>

class HugeRegion {
public:
  HugeRegion() = default;
  // At least `bytes` bytes, zeroed; throws std::bad_alloc when the system refuses.
  explicit HugeRegion(std::size_t bytes);
  HugeRegion(HugeRegion&& o) noexcept;
  HugeRegion& operator=(HugeRegion&& o) noexcept;
  HugeRegion(const HugeRegion&) = delete;
  HugeRegion& operator=(const HugeRegion&) = delete;
  ~HugeRegion();

  char* data() const { return start_; }
  std::size_t size() const { return size_; }
  // Has the system fill in (allocate and clear) the pages of bytes at `at` of a region now
  // rather than on first touch; their contents stay as they are, so they may be used
  // meanwhile. Only advice.
  static void Populate(char* at, std::size_t bytes);

private:
  void* mapping_ = nullptr; // the whole mapping, a huge page larger than asked for alignment
  std::size_t mapped_ = 0;
  char* start_ = nullptr; // aligned to a huge page
  std::size_t size_ = 0;
};
