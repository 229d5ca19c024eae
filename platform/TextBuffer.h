// A growable array of UTF-16 code units that, unlike std::u16string, does not
// fill new room with zeros: the decoder writes every unit it hands out, so a
// text of hundreds of megabytes is written once, not twice. It grows by
// realloc, which for large blocks the C library can do by remapping pages
// instead of copying them, so a long token is not held twice while it grows.
#pragma once

#include <cstddef>
#include <string_view>

namespace lexaret {

class TTextBuffer {
 public:
  TTextBuffer() = default;
  ~TTextBuffer();
  TTextBuffer(const TTextBuffer&) = delete;
  TTextBuffer& operator=(const TTextBuffer&) = delete;

  // Room for at least `extra` more units after the current end; the caller
  // writes there and then calls Commit with the number written. Throws
  // std::bad_alloc.
  char16_t* Reserve(std::size_t extra);
  void Commit(std::size_t units) { size_ += units; }
  void Clear() { size_ = 0; }
  // REQUIRES: size <= Size().
  void Shrink(std::size_t size) { size_ = size; }
  char16_t* Data() { return data_; }
  // The buffer grows by half at a time, but never past `units` unless
  // asked for more: what a file can need (a unit a byte at most).
  void LimitGrowth(std::size_t units) { limit_ = units; }

  std::size_t Size() const { return size_; }
  std::u16string_view View() const { return {data_, size_}; }

 private:
  char16_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t limit_ = static_cast<std::size_t>(-1);
};

}  // namespace lexaret
