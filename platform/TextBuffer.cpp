/*
 * Grows a single realloc block on demand and hands out its unused tail for writing.
 */
#include "platform/TextBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace lexaret {

TTextBuffer::~TTextBuffer() { std::free(data_); }

char16_t* TTextBuffer::Reserve(std::size_t extra) {
  if (capacity_ - size_ < extra) {
    const std::size_t needed = size_ + extra;
    // With 100 units full, limit_ 120 and extra 5, this gives 120, not 150.
    const std::size_t wanted = std::max(needed, std::min(capacity_ + capacity_ / 2, limit_));
    void* grown = std::realloc(data_, wanted * sizeof(char16_t));
    // data_ still owns the old block, text intact.
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<char16_t*>(grown);
    capacity_ = wanted;
  }
  return data_ + size_;
}

}  // namespace lexaret
