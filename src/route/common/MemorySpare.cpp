#include "route/common/MemorySpare.h"

#include <atomic>
#include <cerrno>
#include <sys/mman.h>

namespace {

std::atomic<void*> spare{nullptr};
std::atomic<unsigned> givenUp{0};

// A mapping the system counts as the process's (its address space and, where it accounts for
// memory promised, that too), never written, so that it holds no memory of its own.
void* mapSpare() {
  void* at = mmap(nullptr, kMemorySpare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return at == MAP_FAILED ? nullptr : at;
}

bool takeSpare() {
  if (spare.load(std::memory_order_acquire)) return true;
  void* at = mapSpare();
  if (!at) return false;
  void* none = nullptr;
  if (!spare.compare_exchange_strong(none, at)) munmap(at, kMemorySpare); // another thread took it
  return true;
}

// Gives the spare back to the system; false when it was not held.
bool giveUpSpare() {
  void* at = spare.exchange(nullptr);
  if (!at) return false;
  munmap(at, kMemorySpare);
  givenUp.fetch_add(1, std::memory_order_relaxed);
  return true;
}

} // namespace

void TakeMemorySpare() { takeSpare(); }

bool MemorySpareHeld() { return takeSpare(); }

unsigned MemorySpareGivenUp() { return givenUp.load(std::memory_order_relaxed); }

// The C library's allocator, with the spare given up where it refuses. Defined here, in the
// program, these replace the C library's for every library of the process, Qt's and C++'s
// `new` included; the work itself stays the C library's, whose free() takes what they give.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QXMOK_CHECKER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QXMOK_CHECKER_ALLOCATOR 1
#endif
#endif

#ifndef QXMOK_CHECKER_ALLOCATOR
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
}

namespace {

// Asks again once the spare is given up. A request the spare's room cannot meet either (one far
// larger than the rest) fails as it would have; the spare is taken back where the program next
// asks for it.
template <typename Ask>
void* spared(std::size_t size, Ask ask) {
  void* p = ask();
  if (p || size == 0 || !giveUpSpare()) return p;
  return ask();
}

} // namespace

extern "C" {

void* malloc(std::size_t size) { return spared(size, [=] { return __libc_malloc(size); }); }

void* calloc(std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) return __libc_calloc(count, size); // refused as it is
  return spared(bytes, [=] { return __libc_calloc(count, size); });
}

void* realloc(void* at, std::size_t size) { return spared(size, [=] { return __libc_realloc(at, size); }); }

void* reallocarray(void* at, std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(at, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return spared(size, [=] { return __libc_memalign(alignment, size); });
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** at, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p && size != 0) return ENOMEM;
  *at = p;
  return 0;
}

void* valloc(std::size_t size) { return spared(size, [=] { return __libc_valloc(size); }); }

void* pvalloc(std::size_t size) { return spared(size, [=] { return __libc_pvalloc(size); }); }

} // extern "C"
#endif
