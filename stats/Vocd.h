// vocd-D (McKee, Malvern & Richards 2000) of a whole text: for each sample
// size N from 35 to 50 tokens, the mean TTR of 100 samples drawn at random
// without replacement; D fitted to those 16 means by least squares on the
// curve TTR = (D / N) (sqrt(1 + 2N / D) - 1); the whole done three times
// and the three D averaged. The samples come from TRandom seeded afresh
// for each text (kVocdSeed unless another seed is asked for, to see how far
// the sampling moves D), so a text's value is the same on every system and
// wherever it stands in the list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lexaret {

inline constexpr std::uint64_t kVocdSeed = 20001;
inline constexpr std::uint32_t kVocdSmallest = 35, kVocdLargest = 50, kVocdSamples = 100, kVocdRuns = 3;

// The curve's D for the mean TTRs of the sizes kVocdSmallest.. (the means
// given as types / (kVocdSamples N), `types` summed over a size's
// samples); NaN when no finite D fits (every sample all distinct).
double FitVocdD(const std::uint64_t* types);

// vocd-D of the text `numbers` (word numbers), its samples drawn from
// `seed`; NaN below kVocdLargest tokens.
double VocdD(const std::uint32_t* numbers, std::size_t count, std::uint64_t seed = kVocdSeed);

}  // namespace lexaret
