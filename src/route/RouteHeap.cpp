#include "route/RouteHeap.h"

#include "route/common/HugePages.h"

#include <array>
#include <future>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QXMOK_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QXMOK_PLAIN_HEAP 1
#endif
#endif

namespace {

constexpr std::size_t kGrain = 16;                        // block sizes are multiples of this
constexpr std::size_t kLargest = 16384;                   // larger blocks come from the ordinary heap
constexpr std::size_t kRegion = std::size_t(16) << 20;    // address space taken at a time

std::size_t rounded(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

struct FreeBlock {
  FreeBlock* next;
};

class Heap {
public:
  // Throws std::bad_alloc when the system maps no region for the block; the heap stays as
  // it was.
  void* allocate(std::size_t bytes) {
    const std::size_t size = rounded(bytes);
    std::lock_guard guard(lock_);
    FreeBlock*& list = free_[size / kGrain];
    void* block;
    if (list) {
      block = std::exchange(list, list->next);
    } else {
      if (std::size_t(end_ - next_) < size) nextRegion();
      block = std::exchange(next_, next_ + size);
    }
    inUse_ += size;
    return block;
  }

  void release(void* block, std::size_t bytes) noexcept {
    const std::size_t size = rounded(bytes);
    std::lock_guard guard(lock_);
    inUse_ -= size;
    if (inUse_ == 0) { // nothing left: filled afresh, the first regions kept for the next route
      waitAhead();
      if (regions_.size() > kKept) regions_.resize(kKept);
      free_.fill(nullptr);
      current_ = std::size_t(-1);
      next_ = end_ = nullptr;
      return;
    }
    FreeBlock*& list = free_[size / kGrain];
    list = new (block) FreeBlock{list};
  }

  std::size_t inUse() {
    std::lock_guard guard(lock_);
    return inUse_;
  }

private:
  // Carves from the next region, mapped when it was not taken ahead; a region the system
  // refuses leaves the heap as it was.
  void nextRegion() {
    const std::size_t next = current_ + 1;
    if (next == regions_.size()) regions_.emplace_back(kRegion);
    if (next >= kAheadFrom && next + 1 == regions_.size()) mapAhead();
    current_ = next;
    next_ = regions_[current_].data();
    end_ = next_ + regions_[current_].size();
  }

  // A heap past 128 MB takes the next region ahead, and the system fills in its pages on a
  // thread of its own while the current one is carved (and perhaps still filled): a large
  // route's reading then waits less for the kernel to clear fresh memory, and a smaller route
  // holds no pages ahead. Without memory or a thread for it, the region is taken when needed
  // or its pages filled in when touched.
  void mapAhead() noexcept {
    try {
      const HugeRegion& next = regions_.emplace_back(kRegion);
      std::future<void>& filling = ahead_[regions_.size() % ahead_.size()]; // two regions back: done
      if (filling.valid()) filling.wait();
      filling = std::async(std::launch::async, HugeRegion::Populate, next.data(), next.size());
    } catch (const std::bad_alloc&) {
    } catch (const std::system_error&) {
    }
  }
  void waitAhead() {
    for (std::future<void>& filling : ahead_)
      if (filling.valid()) filling.wait();
  }

  static constexpr std::size_t kKept = 4;      // regions kept while nothing is in use (64 MB)
  static constexpr std::size_t kAheadFrom = 8; // the first region carved with one ahead
  std::mutex lock_;
  std::array<FreeBlock*, kLargest / kGrain + 1> free_{};
  std::vector<HugeRegion> regions_;
  std::array<std::future<void>, 2> ahead_; // the fillings of the last two regions taken ahead
  std::size_t current_ = std::size_t(-1); // the region carved from
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t inUse_ = 0;
};

Heap& heap() {
  static Heap* h = new Heap; // never destroyed: routes may outlive static objects at exit
  return *h;
}

#ifdef QXMOK_PLAIN_HEAP
constexpr bool kPlain = true; // the address checker sees every block on its own
#else
constexpr bool kPlain = false;
#endif

} // namespace

void* RouteHeapAllocate(std::size_t bytes) {
  if (kPlain || bytes == 0 || bytes > kLargest) return ::operator new(bytes, std::align_val_t(kGrain));
  return heap().allocate(bytes);
}

void RouteHeapRelease(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (kPlain || bytes == 0 || bytes > kLargest) return ::operator delete(block, std::align_val_t(kGrain));
  heap().release(block, bytes);
}

std::size_t RouteHeapBytes() { return kPlain ? 0 : heap().inUse(); }
