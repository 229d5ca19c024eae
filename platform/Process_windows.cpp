#include <windows.h>
#include <psapi.h>

#include "platform/Process.h"

namespace lexaret {

std::uint64_t PeakResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters;
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakWorkingSetSize;
}

bool DisplayMissing() { return false; }

}  // namespace lexaret
