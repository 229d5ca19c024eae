// How large a run's growing files will be, told before it starts: the
// series and measures files hold a line for every output-every-th window of
// both passes, so a large corpus at every 1 with many measures can fill a
// disk. Projected from the texts' bytes (about six a token of running
// text), so an estimate, not a promise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/ProcessingRun.h"

namespace lexaret {

struct TOutputProjection {
  std::uint64_t tokens = 0;         // of the texts, estimated
  std::uint64_t seriesBytes = 0;    // STEM-Series.txt
  std::uint64_t measuresBytes = 0;  // STEM-Measures.txt
  std::optional<std::uint64_t> freeBytes;  // in the results' folder, where known
  std::uint64_t Total() const { return seriesBytes + measuresBytes; }
};

// The projection for `settings` as they stand: its list's files (entries
// that name none count nothing), its lag, output every and measures.
TOutputProjection ProjectOutput(const TRunSettings& settings);
// The same for texts of `textBytes` bytes in all, as a run's start found
// them (TRunProgress::textBytes): no file looked at again.
TOutputProjection ProjectOutputOfBytes(const TRunSettings& settings, std::uint64_t textBytes);
// "The series and measures files will take about 37 GB ..." when they
// would take more than `limit` bytes or more than the folder has free;
// empty otherwise.
std::string HugeOutputWarning(const TOutputProjection& projection, std::uint64_t limit = 1000000000);
// "about 37 GB", "about 420 MB", "about 12 kB".
std::string AboutBytes(std::uint64_t bytes);

}  // namespace lexaret
