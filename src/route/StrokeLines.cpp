/*
 * Keeps two byte strings and their counts in one route-heap block: a Head, the x bytes, then the y
 * bytes with no gap. The lengths in the Head locate both strings and give the size to release.
 */
#include "route/StrokeLines.h"

#include "route/RouteHeap.h"

#include <cstring>

std::unique_ptr<char[], StrokeLines::Release> StrokeLines::block(std::size_t bytes) {
  return std::unique_ptr<char[], Release>(static_cast<char*>(RouteHeapAllocate(bytes)));
}

// The heap needs the size it allocated, which only the Head records, so the Head must be written
// before a block can be released.
void StrokeLines::Release::operator()(char* block) const noexcept {
  Head h;
  std::memcpy(&h, block, sizeof h);
  RouteHeapRelease(block, sizeof h + h.xLen + h.yLen);
}

StrokeLines::StrokeLines(std::string_view x, std::int32_t xCount, std::string_view y, std::int32_t yCount) {
  const Head h{std::uint32_t(x.size()), std::uint32_t(y.size()), xCount, yCount};
  data_ = block(sizeof(Head) + x.size() + y.size());
  std::memcpy(data_.get(), &h, sizeof h);
  if (!x.empty()) std::memcpy(data_.get() + sizeof h, x.data(), x.size()); // an empty view may hold no pointer
  if (!y.empty()) std::memcpy(data_.get() + sizeof h + x.size(), y.data(), y.size());
}

StrokeLines::StrokeLines(const StrokeLines& o) {
  if (!o.data_) return;
  const std::size_t n = o.bytes();
  data_ = block(n);
  std::memcpy(data_.get(), o.data_.get(), n);
}

StrokeLines& StrokeLines::operator=(const StrokeLines& o) {
  // The copy is built first, so an allocation that throws leaves the old block; the temporary is
  // then moved in.
  if (this != &o) *this = StrokeLines(o);
  return *this;
}

StrokeLines::Head StrokeLines::head() const {
  Head h;
  if (data_) std::memcpy(&h, data_.get(), sizeof h);
  return h;
}

std::string_view StrokeLines::x() const {
  const Head h = head();
  return data_ ? std::string_view(data_.get() + sizeof h, h.xLen) : std::string_view();
}

std::string_view StrokeLines::y() const {
  const Head h = head();
  // With 5 bytes of x, y starts at sizeof h + 5.
  return data_ ? std::string_view(data_.get() + sizeof h + h.xLen, h.yLen) : std::string_view();
}

std::size_t StrokeLines::bytes() const {
  const Head h = head();
  return data_ ? sizeof h + h.xLen + h.yLen : 0;
}
