// Which vector instructions the text loops (decoding, classing units) use:
// the best the processor has, found once. Every level gives the same
// results; tests lower it to check that on any processor.
#pragma once

#include <cstdint>

namespace lexaret {

enum class TSimdLevel : std::uint8_t { Plain, Sse2, Avx2 };

// What this processor and system can run.
TSimdLevel DetectedSimdLevel();
// The level in use: the detected one unless lowered.
TSimdLevel ActiveSimdLevel();
// Uses `level`, or the detected level when that is lower; returns the level
// now in use. For tests and benchmarks: set it while no text is processed.
TSimdLevel LimitSimdLevel(TSimdLevel level);

const char* SimdLevelName(TSimdLevel level);

}  // namespace lexaret
