/*
 * Asks the kernel or reads the environment afresh on each call and keeps no state; a failed usage
 * query yields 0, not an error.
 */
#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <sys/resource.h>
#include <thread>

#include "platform/Process.h"

namespace lexaret {

std::uint64_t PeakResidentBytes() {
  struct rusage usage;
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux reports KiB
}

unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  // Also reached when the kernel's mask does not fit cpu_set_t; hardware_concurrency may return 0
  // for unknown, hence the floor of 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

double ProcessorSeconds() {
  struct rusage usage;
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool DisplayMissing() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Set but empty counts as not chosen.
  const bool chosen = platform != nullptr && *platform != '\0';
  return !chosen && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

}  // namespace lexaret
