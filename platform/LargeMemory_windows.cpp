// Large tables on Windows: large pages when the process holds the right to
// lock memory (an administrator's setting), plain pages otherwise. Both come
// zero-filled from the system.
#include <windows.h>

#include "platform/LargeMemory.h"

namespace lexaret {

void* AllocateLarge(std::size_t bytes, bool) {
  if (bytes == 0) bytes = 1;
  const SIZE_T largePage = ::GetLargePageMinimum();
  if (largePage != 0 && bytes >= largePage) {
    const SIZE_T rounded = (bytes + largePage - 1) / largePage * largePage;
    void* memory = ::VirtualAlloc(nullptr, rounded, MEM_COMMIT | MEM_RESERVE | MEM_LARGE_PAGES, PAGE_READWRITE);
    if (memory != nullptr) return memory;
  }
  void* memory = ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

void FreeLarge(void* memory, std::size_t) { ::VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace lexaret
