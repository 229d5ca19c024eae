// Facts about the running process, for benchmarks and diagnostics.
#pragma once

#include <cstdint>

namespace lexaret {

// The most memory the process has held resident so far, in bytes.
std::uint64_t PeakResidentBytes();

}  // namespace lexaret
