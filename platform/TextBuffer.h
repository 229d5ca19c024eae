// A growable array of UTF-16 code units that, unlike std::u16string, does not
// fill new room with zeros: the decoder writes every unit it hands out, so a
// text of hundreds of megabytes is written once, not twice.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace lexaret {

class TTextBuffer {
 public:
  TTextBuffer() = default;
  TTextBuffer(const TTextBuffer&) = delete;
  TTextBuffer& operator=(const TTextBuffer&) = delete;

  // Room for at least `extra` more units after the current end; the caller
  // writes there and then calls Commit with the number written.
  char16_t* Reserve(std::size_t extra);
  void Commit(std::size_t units) { size_ += units; }
  void Clear() { size_ = 0; }
  // REQUIRES: size <= Size().
  void Shrink(std::size_t size) { size_ = size; }
  char16_t* Data() { return data_.get(); }

  std::size_t Size() const { return size_; }
  std::u16string_view View() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char16_t[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace lexaret
