#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

#include "platform/LargeMemory.h"

namespace lexaret {
namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

void* AllocateLarge(std::size_t bytes, bool zeroed) {
  if (bytes < kHugePage) {
    void* memory = zeroed ? std::calloc(1, bytes == 0 ? 1 : bytes) : std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
  }
  // Straight from the system, zero-filled, and back to it at once when
  // freed: the heap would keep large blocks, and a page-aligned block in
  // it would take neighbours into its large pages. Over-mapped by a page
  // and trimmed, so that it starts on a large-page boundary.
  const std::size_t rounded = Rounded(bytes);
  void* mapped = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto address = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (address + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > address) ::munmap(mapped, aligned - address);
  const std::size_t tail = address + kHugePage - aligned;
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + rounded), tail);
  void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(memory, rounded, MADV_HUGEPAGE);  // a hint: without it the table still works
#endif
  return memory;
}

void FreeLarge(void* memory, std::size_t bytes) {
  if (bytes < kHugePage) {
    std::free(memory);
  } else {
    ::munmap(memory, Rounded(bytes));
  }
}

}  // namespace lexaret
