// Facts about the running process and its session.
#pragma once

#include <cstdint>

namespace lexaret {

// The most memory the process has held resident so far, in bytes.
std::uint64_t PeakResidentBytes();

// The processor time all threads of the process have spent so far, user
// and system, in seconds.
double ProcessorSeconds();

// The processors this process may run on (its affinity), at least 1.
unsigned UsableProcessors();

// True when a windowed program could not show a window: on POSIX, neither
// X11 nor Wayland is there and no Qt platform was chosen; never on Windows.
bool DisplayMissing();

}  // namespace lexaret
