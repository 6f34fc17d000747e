/*
 * Maps private anonymous memory and places start_ on a 2 MB boundary inside it. Each mapping has
 * one owner: a move empties its source, and the destructor unmaps what is still held.
 */
#include "route/common/HugePages.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

HugeRegion::HugeRegion(std::size_t bytes) {
  // Rounds up to whole huge pages: 3 MB gives a size_ of 4 MB and a mapped_ of 6 MB.
  size_ = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  mapped_ = size_ + kHugePage;
  mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  const auto at = reinterpret_cast<std::uintptr_t>(mapping_);
  // Rounding up skips less than one huge page, so size_ bytes from here still lie within the
  // mapping.
  start_ = reinterpret_cast<char*>((at + kHugePage - 1) / kHugePage * kHugePage);
  // Only advice: without huge pages the region works as any other memory.
  madvise(start_, size_, MADV_HUGEPAGE);
}

void HugeRegion::Populate(char* at, std::size_t bytes) { madvise(at, bytes, MADV_POPULATE_WRITE); }

HugeRegion::HugeRegion(HugeRegion&& o) noexcept
    : mapping_(std::exchange(o.mapping_, nullptr)), mapped_(std::exchange(o.mapped_, 0)),
      start_(std::exchange(o.start_, nullptr)), size_(std::exchange(o.size_, 0)) {}

HugeRegion& HugeRegion::operator=(HugeRegion&& o) noexcept {
  // After the swaps, moved holds this object's former mapping and unmaps it on return; assigning a
  // region to itself leaves it unchanged.
  HugeRegion moved(std::move(o));
  std::swap(mapping_, moved.mapping_);
  std::swap(mapped_, moved.mapped_);
  std::swap(start_, moved.start_);
  std::swap(size_, moved.size_);
  return *this;
}

HugeRegion::~HugeRegion() {
  if (mapping_) munmap(mapping_, mapped_);
}
