#include "platform/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace lexaret {

char16_t* TTextBuffer::Reserve(std::size_t extra) {
  if (capacity_ - size_ < extra) {
    std::size_t wanted = std::max(size_ + extra, capacity_ + capacity_ / 2);
    std::unique_ptr<char16_t[]> grown(new char16_t[wanted]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(char16_t));
    data_ = std::move(grown);
    capacity_ = wanted;
  }
  return data_.get() + size_;
}

}  // namespace lexaret
