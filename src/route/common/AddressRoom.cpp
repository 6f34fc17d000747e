/*
 * Maps address space with no access rights and unmaps it at most once, however often release() is
 * called.
 */
#include "route/common/AddressRoom.h"

#include <sys/mman.h>

AddressRoom::AddressRoom(std::size_t bytes) : bytes_(bytes) {
  void* at = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (at != MAP_FAILED) at_ = at;
}

void AddressRoom::release() {
  if (at_) munmap(at_, bytes_);
  at_ = nullptr;
}
