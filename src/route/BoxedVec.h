/*
 * Stores a growable list behind a single owning pointer. Growth goes through list(), which makes
 * the vector on first use, while resizing or assigning to 0 elements frees it again. A null box
 * and a box around an empty vector both count as empty, so copies and comparisons go by size() and
 * not by the pointer.
 */
#pragma once
// A list held out of line: one pointer while it is empty, the vector behind it once it holds
// anything (the vector itself and its elements both from Alloc). Copies copy the elements.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

template <typename T, typename Alloc = std::allocator<T>>
class BoxedVec {
  using Vec = std::vector<T, Alloc>;
  using BoxAlloc = typename std::allocator_traits<Alloc>::template rebind_alloc<Vec>;
  // Frees with a newly made allocator, so memory taken through one BoxAlloc must be freeable
  // through another; an allocator with state of its own would not fit.
  struct Drop {
    void operator()(Vec* v) const noexcept {
      BoxAlloc a;
      std::allocator_traits<BoxAlloc>::destroy(a, v);
      a.deallocate(v, 1);
    }
  };
  using Box = std::unique_ptr<Vec, Drop>;

  template <typename... Args>
  static Box box(Args&&... args) {
    BoxAlloc a;
    Vec* v = a.allocate(1);
    // No Box owns the memory until construction succeeds, so a throwing constructor has to give it
    // back here.
    try {
      std::allocator_traits<BoxAlloc>::construct(a, v, std::forward<Args>(args)...);
    } catch (...) {
      a.deallocate(v, 1);
      throw;
    }
    return Box(v);
  }

public:
  using value_type = T;
  BoxedVec() = default;
  BoxedVec(std::initializer_list<T> items) {
    if (items.size() > 0) box_ = box(items);
  }
  BoxedVec(const BoxedVec& o) : box_(o.empty() ? nullptr : box(*o.box_)) {}
  BoxedVec(BoxedVec&&) noexcept = default;
  BoxedVec& operator=(const BoxedVec& o) {
    // The copy is complete before the move replaces box_, so a failed allocation leaves the old
    // list intact.
    if (this != &o) *this = BoxedVec(o);
    return *this;
  }
  BoxedVec& operator=(BoxedVec&&) noexcept = default;
  ~BoxedVec() = default;

  std::size_t size() const { return box_ ? box_->size() : 0; }
  bool empty() const { return size() == 0; }
  // Needs i below size(); an empty list may have no vector to index at all.
  T& operator[](std::size_t i) { return (*box_)[i]; }
  const T& operator[](std::size_t i) const { return (*box_)[i]; }
  T& back() { return box_->back(); }
  const T& back() const { return box_->back(); }

  void resize(std::size_t n) {
    if (n == 0) box_.reset();
    else list().resize(n);
  }
  void assign(std::size_t n, const T& value) {
    if (n == 0) box_.reset();
    else list().assign(n, value);
  }
  T& emplace_back() { return list().emplace_back(); }

  bool operator==(const BoxedVec& o) const { return size() == o.size() && (empty() || *box_ == *o.box_); }

private:
  Vec& list() {
    if (!box_) box_ = box();
    return *box_;
  }
  Box box_;
};
