#include <cstdlib>
#include <sys/mman.h>

#include "platform/LargeMemory.h"

namespace lexaret {
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) {
    void* memory = std::calloc(1, bytes == 0 ? 1 : bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
  std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
  if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(memory, rounded, MADV_HUGEPAGE);  // a hint: without it the table still works
#endif
  std::memset(memory, 0, rounded);
  return memory;
}

void FreeLarge(void* memory, std::size_t) { std::free(memory); }

}  // namespace lexaret
