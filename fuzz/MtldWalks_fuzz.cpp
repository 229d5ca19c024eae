// The moving averages' walks against their definition: every walk from
// every token, one set of words a walk. Their factors must be the same, and
// their cost no more than each walk's factor, or, for a walk that cannot
// end, the tokens up to where it plainly could not (its slack below what
// the tokens left could make up, or below what the repeats the text has
// left could), and one more.
// Input: a byte of flags, the threshold's numerator (4 bytes) and its
// decimals (1 byte), the minimum factor's kind and value (1 + 4 bytes), the
// vocabulary (1 byte), then a word a byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stats/TextSequence.h"

namespace {

using lexaret::TMtldOptions;
using lexaret::TTextSequence;

struct TReference {
  TTextSequence::TFactorLengths lengths;
  unsigned __int128 cost = 0;  // the most the walks may take
};

TReference Walks(const std::vector<std::uint32_t>& words, const TMtldOptions& o, bool wrapped) {
  TReference out;
  const std::size_t n = words.size();
  const auto p = static_cast<std::int64_t>(o.thresholdNumerator), q = static_cast<std::int64_t>(o.thresholdDenominator);
  const std::int64_t lowest = o.strict ? 1 : 0;
  // The tokens from k on whose word came somewhere before them.
  std::vector<std::uint64_t> repeatsFrom(n + 1, 0);
  {
    std::vector<bool> seen(257, false);
    std::vector<bool> repeat(n, false);
    for (std::size_t k = 0; k < n; ++k) {
      repeat[k] = seen[words[k]];
      seen[words[k]] = true;
    }
    for (std::size_t k = n; k-- > 0;) repeatsFrom[k] = repeatsFrom[k + 1] + repeat[k];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t most = wrapped ? n : n - i;
    std::vector<bool> seen(257, false);
    std::int64_t slack = 0;
    std::uint64_t length = 0;
    std::uint64_t bound = most;
    for (std::size_t j = 0; j < most; ++j) {
      const std::size_t k = (i + j) % n;
      ++length;
      slack += p - (seen[words[k]] ? 0 : q);
      seen[words[k]] = true;
      if (length >= o.minimumFactor && (o.strict ? slack > 0 : slack >= 0)) {
        out.lengths.sum += length;
        ++out.lengths.count;
        bound = length;
        break;
      }
      const auto left = static_cast<std::int64_t>(most - length);
      const bool past = i + j >= n;  // on past the text's end
      const auto repeatsLeft = static_cast<std::int64_t>(repeatsFrom[k + 1] + (wrapped ? i : 0));
      if (slack + p * left < lowest || (!past && slack + q * repeatsLeft < lowest)) {
        bound = length + 1;
        break;
      }
    }
    out.cost += bound;
  }
  return out;
}

bool Same(const TTextSequence::TFactorLengths& a, const TTextSequence::TFactorLengths& b) {
  return a.sum == b.sum && a.count == b.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  TMtldOptions options;
  options.strict = (data[0] & 1) != 0;
  std::uint32_t numerator, minimum;
  std::memcpy(&numerator, data + 1, 4);
  std::uint64_t q = 10;
  for (int d = data[5] % 9; d > 0; --d) q *= 10;
  options.thresholdDenominator = q;
  options.thresholdNumerator = 1 + numerator % (q - 1);
  std::memcpy(&minimum, data + 7, 4);
  switch (data[6] % 4) {
    case 0: options.minimumFactor = 0; break;
    case 1: options.minimumFactor = minimum % 64; break;
    case 2: options.minimumFactor = minimum % 2048; break;
    default: options.minimumFactor = minimum; break;
  }
  const std::uint32_t vocabulary = 1 + data[11];
  std::vector<std::uint32_t> words;
  for (std::size_t k = 12; k < size && words.size() < 1500; ++k) words.push_back(data[k] % vocabulary);

  lexaret::TMeasureOptions measures;
  measures.mtldOptions = options;
  TTextSequence sequence(measures);
  sequence.Add(words.data(), words.size());
  const TTextSequence::TMovingFactors moving = sequence.MovingFactors(true);

  const TReference wrapped = Walks(words, options, true);
  const TReference forward = Walks(words, options, false);
  std::vector<std::uint32_t> reversed(words.rbegin(), words.rend());
  const TReference backward = Walks(reversed, options, false);
  if (!Same(moving.forward, forward.lengths) || !Same(moving.backward, backward.lengths) ||
      !Same(moving.wrapped, wrapped.lengths)) {
    std::abort();  // a factor counted that the definition does not count, or the reverse
  }
  // The forward walks go on as the wrapped ones: their cost is those.
  if (moving.steps > wrapped.cost + backward.cost) std::abort();  // a walk taken further than it could end
  return 0;
}
