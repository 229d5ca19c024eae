/*
 * Sorts 64 UTF-16 units at once into five bit masks by comparing vectors of 16-bit lanes. The SSE2
 * and AVX2 paths take the same steps: load the block, OR its vectors together to turn down a block
 * holding a unit from 0x80 up, then class the vectors in pairs and pack each pair to one bit a
 * unit. ClassifyAscii64 picks the path by level and returns false where there is none; ScanRuns
 * then classes the block by the table.
 */
#include "tokenizer/AsciiClasses.h"

#include "platform/X86Vectors.h"

namespace lexaret {

#ifdef LEXARET_X86
namespace {

// The comparisons of charclass::AsciiClass, lane by lane, on units known to
// be ASCII (so signed comparisons are safe). Each result lane is all ones
// or zero.
struct TSse2Classes {
  __m128i letter, numeral, interpunction, cr, lf;
};

inline TSse2Classes ClassesSse2(__m128i x) {
  // Setting bit 0x20 folds capitals onto small letters ('A' 0x41 becomes 0x61), so one range
  // serves both; the neighbours '@' and '[' become 0x60 and 0x7B, just outside it.
  const __m128i lower = _mm_or_si128(x, _mm_set1_epi16(0x20));
  // The apostrophe is looked for in x, not in lower, where U+0007 would turn into 0x27 as well.
  const __m128i letter = _mm_or_si128(
      _mm_and_si128(_mm_cmpgt_epi16(lower, _mm_set1_epi16('a' - 1)), _mm_cmplt_epi16(lower, _mm_set1_epi16('z' + 1))),
      _mm_cmpeq_epi16(x, _mm_set1_epi16('\'')));
  const __m128i numeral =
      _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16('0' - 1)), _mm_cmplt_epi16(x, _mm_set1_epi16('9' + 1)));
  // DEL (0x7F) passes too and ends up as interpunction, as in the table; the space and the
  // controls below it get no class.
  const __m128i printable = _mm_cmpgt_epi16(x, _mm_set1_epi16(' '));
  return {letter, numeral, _mm_andnot_si128(_mm_or_si128(letter, numeral), printable),
          _mm_cmpeq_epi16(x, _mm_set1_epi16('\r')), _mm_cmpeq_epi16(x, _mm_set1_epi16('\n'))};
}

// One bit a lane of two vectors of 16-bit lanes.
inline std::uint64_t Bits(__m128i first, __m128i second) {
  // Saturation keeps -1 as 0xFF and 0 as 0, so the lanes of `first` give bits 0 to 7 and those of
  // `second` bits 8 to 15.
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(first, second))) & 0xFFFFu;
}

bool Classify64Sse2(const char16_t* units, TAsciiMasks& masks) {
  __m128i v[8];
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < 8; ++k) {
    v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8 * k));
    any = _mm_or_si128(any, v[k]);
  }
  const __m128i high = _mm_and_si128(any, _mm_set1_epi16(static_cast<short>(0xFF80)));
  // SSE2 has no zero test for a whole vector, so all 16 bytes must compare equal. Returning here
  // leaves `masks` untouched.
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
  masks = {};
  for (int k = 0; k < 8; k += 2) {
    const TSse2Classes a = ClassesSse2(v[k]);
    const TSse2Classes b = ClassesSse2(v[k + 1]);
    // k vectors of 8 units precede this pair: k = 6 puts its 16 bits at 48 to 63.
    const int shift = 8 * k;
    masks.letter |= Bits(a.letter, b.letter) << shift;
    masks.numeral |= Bits(a.numeral, b.numeral) << shift;
    masks.interpunction |= Bits(a.interpunction, b.interpunction) << shift;
    masks.cr |= Bits(a.cr, b.cr) << shift;
    masks.lf |= Bits(a.lf, b.lf) << shift;
  }
  return true;
}

struct TAvx2Classes {
  __m256i letter, numeral, interpunction, cr, lf;
};

__attribute__((target("avx2"))) inline TAvx2Classes ClassesAvx2(__m256i x) {
  const __m256i lower = _mm256_or_si256(x, _mm256_set1_epi16(0x20));
  // AVX2 compares integers only for greater and equal, so upper bounds are tested with the
  // operands swapped.
  const __m256i letter = _mm256_or_si256(_mm256_and_si256(_mm256_cmpgt_epi16(lower, _mm256_set1_epi16('a' - 1)),
                                                          _mm256_cmpgt_epi16(_mm256_set1_epi16('z' + 1), lower)),
                                         _mm256_cmpeq_epi16(x, _mm256_set1_epi16('\'')));
  const __m256i numeral = _mm256_and_si256(_mm256_cmpgt_epi16(x, _mm256_set1_epi16('0' - 1)),
                                           _mm256_cmpgt_epi16(_mm256_set1_epi16('9' + 1), x));
  const __m256i printable = _mm256_cmpgt_epi16(x, _mm256_set1_epi16(' '));
  return {letter, numeral, _mm256_andnot_si256(_mm256_or_si256(letter, numeral), printable),
          _mm256_cmpeq_epi16(x, _mm256_set1_epi16('\r')), _mm256_cmpeq_epi16(x, _mm256_set1_epi16('\n'))};
}

// The packing interleaves the two 128-bit halves; the permutation puts the
// lanes back in order.
__attribute__((target("avx2"))) inline std::uint64_t Bits(__m256i first, __m256i second) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(first, second), 0xD8);
  // Without the step through uint32_t, a set bit 31 would be sign-extended into the bits of the
  // next 32 units.
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
}

__attribute__((target("avx2"))) bool Classify64Avx2(const char16_t* units, TAsciiMasks& masks) {
  __m256i v[4];
  __m256i any = _mm256_setzero_si256();
  for (int k = 0; k < 4; ++k) {
    v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16 * k));
    any = _mm256_or_si256(any, v[k]);
  }
  if (!_mm256_testz_si256(any, _mm256_set1_epi16(static_cast<short>(0xFF80)))) return false;
  masks = {};
  for (int k = 0; k < 4; k += 2) {
    const TAvx2Classes a = ClassesAvx2(v[k]);
    const TAvx2Classes b = ClassesAvx2(v[k + 1]);
    const int shift = 16 * k;
    masks.letter |= Bits(a.letter, b.letter) << shift;
    masks.numeral |= Bits(a.numeral, b.numeral) << shift;
    masks.interpunction |= Bits(a.interpunction, b.interpunction) << shift;
    masks.cr |= Bits(a.cr, b.cr) << shift;
    masks.lf |= Bits(a.lf, b.lf) << shift;
  }
  return true;
}

}  // namespace
#endif

bool ClassifyAscii64(const char16_t* units, TAsciiMasks& masks, TSimdLevel level) {
#ifdef LEXARET_X86
  if (level == TSimdLevel::Avx2) return Classify64Avx2(units, masks);
  if (level == TSimdLevel::Sse2) return Classify64Sse2(units, masks);
#else
  (void)units;
  (void)masks;
  (void)level;
#endif
  return false;
}

}  // namespace lexaret
