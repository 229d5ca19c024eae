// Memory for large tables that are read at random (the word dictionary):
// where the system offers it, backed by huge pages, so that a lookup in a
// table of some megabytes does not also miss the address translation cache.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace lexaret {

// Memory of at least `bytes`, zero-filled unless `zeroed` is false (then
// only when the system gives it so); throws std::bad_alloc.
void* AllocateLarge(std::size_t bytes, bool zeroed = true);
void FreeLarge(void* memory, std::size_t bytes);

// A fixed-size array of trivially copyable elements, zero-filled.
template <class T>
class TLargeArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  TLargeArray() = default;
  explicit TLargeArray(std::size_t size)
      : data_(static_cast<T*>(AllocateLarge(size * sizeof(T)))), size_(size) {}
  ~TLargeArray() {
    if (data_ != nullptr) FreeLarge(data_, size_ * sizeof(T));
  }
  TLargeArray(TLargeArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  TLargeArray& operator=(TLargeArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }

  T& operator[](std::size_t index) { return data_[index]; }
  const T& operator[](std::size_t index) const { return data_[index]; }
  std::size_t Size() const { return size_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

// An allocator for growing columns of numbers (the window's records kept in
// memory): blocks of some megabytes come in large pages, so filling them
// costs a page fault every 2 MB instead of every 4 KB.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) noexcept {}
  // A container constructs its elements itself: no zeros written first.
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateLarge(count * sizeof(T), false)); }
  void deallocate(T* memory, std::size_t count) noexcept { FreeLarge(memory, count * sizeof(T)); }
  template <class U>
  bool operator==(const TLargeAllocator<U>&) const noexcept { return true; }
};

}  // namespace lexaret
