#include "platform/SimdLevel.h"

#include <atomic>

#include "platform/X86Vectors.h"

namespace lexaret {
namespace {

TSimdLevel Detect() {
#ifdef LEXARET_X86
  // SSE2 is part of x86-64. The AVX2 test also asks whether the system
  // saves the wide registers (XGETBV), not only whether the processor has them.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? TSimdLevel::Avx2 : TSimdLevel::Sse2;
#else
  return TSimdLevel::Plain;
#endif
}

std::atomic<TSimdLevel>& Active() {
  static std::atomic<TSimdLevel> level{DetectedSimdLevel()};
  return level;
}

}  // namespace

TSimdLevel DetectedSimdLevel() {
  static const TSimdLevel detected = Detect();
  return detected;
}

TSimdLevel ActiveSimdLevel() { return Active().load(std::memory_order_relaxed); }

TSimdLevel LimitSimdLevel(TSimdLevel level) {
  const TSimdLevel detected = DetectedSimdLevel();
  const TSimdLevel used = level < detected ? level : detected;
  Active().store(used, std::memory_order_relaxed);
  return used;
}

const char* SimdLevelName(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Plain:
      return "plain";
    case TSimdLevel::Sse2:
      return "SSE2";
    case TSimdLevel::Avx2:
      return "AVX2";
  }
  return "?";
}

}  // namespace lexaret
