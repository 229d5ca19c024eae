/*
 * Queries the system afresh on each call and keeps no state; a failed query yields 0, or 1 for the
 * processor count.
 */
#include <windows.h>
#include <psapi.h>

#include "platform/Process.h"

#include <bitset>

namespace lexaret {

std::uint64_t PeakResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters;
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakWorkingSetSize;
}

double ProcessorSeconds() {
  FILETIME created, exited, kernel, user;
  if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto seconds = [](const FILETIME& t) {
    // Counts 100 ns units in two 32-bit halves, widened before the shift so the high one survives:
    // high 1, low 0 gives about 429.5 s.
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

bool DisplayMissing() { return false; }

unsigned UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  // The mask can be 0 on success, when threads span several processor groups.
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
}

}  // namespace lexaret
