/*
 * Zero-extends leading ASCII bytes to 16-bit units in whole vectors, with the loop chosen by the
 * level passed in. Each loop stores two output vectors per input vector and returns how far the
 * input pointer moved, a multiple of 16 or 32.
 */
#include "platform/AsciiWiden.h"

#include "platform/X86Vectors.h"

namespace lexaret {

#ifdef LEXARET_X86
namespace {

std::size_t WidenSse2(const unsigned char* p, const unsigned char* end, char16_t* out) {
  const unsigned char* const start = p;
  const __m128i zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // The mask gathers the top bit of every byte, so a single byte of 0x80 or more stops the loop
    // before anything of its vector is stored.
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    p += 16;
    out += 16;
  }
  return static_cast<std::size_t>(p - start);
}

__attribute__((target("avx2"))) std::size_t WidenAvx2(const unsigned char* p, const unsigned char* end, char16_t* out) {
  const unsigned char* const start = p;
  while (end - p >= 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (_mm256_movemask_epi8(bytes) != 0) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
    // The conversion takes 16 bytes, so the upper half is extracted and widened separately.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
    p += 32;
    out += 32;
  }
  return static_cast<std::size_t>(p - start);
}

}  // namespace
#endif

std::size_t WidenAscii(const unsigned char* p, const unsigned char* end, char16_t* out, TSimdLevel level) {
#ifdef LEXARET_X86
  if (level == TSimdLevel::Avx2) return WidenAvx2(p, end, out);
  if (level == TSimdLevel::Sse2) return WidenSse2(p, end, out);
#else
  (void)p;
  (void)end;
  (void)out;
  (void)level;
#endif
  return 0;
}

}  // namespace lexaret
