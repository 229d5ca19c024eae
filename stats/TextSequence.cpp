#include "stats/TextSequence.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "numeric/DoubleDouble.h"
#include "platform/Error.h"
#include "stats/Vocd.h"

namespace lexaret {
namespace {

constexpr double kNotAvailable = std::numeric_limits<double>::quiet_NaN();

// A whole number below 2^127 as a double-double, exactly.
TDD ToDD(unsigned __int128 value) {
  const double high = static_cast<double>(value);
  const auto rest = static_cast<__int128>(value) - static_cast<__int128>(static_cast<unsigned __int128>(high));
  return FastTwoSum(high, static_cast<double>(rest));
}

// A mean of factor lengths, rounded once; NaN without a factor.
double MeanLength(unsigned __int128 sum, std::uint64_t count) {
  return count == 0 ? kNotAvailable : Round(Divide(ToDD(sum), ToDD(count)));
}

// One walk of the moving averages (see MovingWalks).
struct TWalkRules {
  std::int64_t p, q;  // the threshold p / q
  std::uint32_t minimum;
  bool strict;
  std::int64_t lowest;   // the least reach that may still end: 0, 1 when strict
  double overQ, overTwoQ;  // 1 / q, 1 / 2q
};
struct TWalk {
  std::size_t most = 0;    // the tokens it may take in all
  std::size_t length = 0;  // taken so far
  std::int64_t slack = 0;
  // The repeats the text has from each token on (see MovingWalks), and how
  // many more tokens past the end may repeat; none: no such bound.
  const std::uint32_t* later = nullptr;
  std::size_t beyond = 0;
};
enum class TWalkEnd { kEnded, kHopeless, kOut };

// How many tokens the walk may take from token k before it could have
// become hopeless; 0 when it is. Either bound falls by less than 2q a
// token. Multiplications, not divisions: an estimate off by a token costs a
// look more or less, never a result.
std::size_t TokensBeforeLook(const TWalkRules& rules, std::size_t most, const std::uint32_t* later,
                             std::size_t beyond, std::size_t length, std::int64_t slack, std::size_t k) {
  // p < 10^9 and most < 2^32 keep these within 63 bits.
  const std::int64_t reach = slack + rules.p * static_cast<std::int64_t>(most - length);
  if (reach < rules.lowest) return 0;
  double tokens = static_cast<double>(reach - rules.lowest) * rules.overQ;
  if (later != nullptr) {
    const std::int64_t repeats = slack + rules.q * static_cast<std::int64_t>(later[k] + beyond);
    if (repeats < rules.lowest) return 0;
    tokens = std::min(tokens, static_cast<double>(repeats - rules.lowest) * rules.overTwoQ);
  }
  return static_cast<std::size_t>(tokens) + 1;
}

// Takes the walk over tokens from..to-1, `repeat(k)` telling whether token
// k repeats a word of it, until it ends, can no longer end, or runs out;
// `first` tokens before the first look at whether it can still end (0:
// look at once).
template <class TRepeat>
TWalkEnd Steps(const TWalkRules& rules, TWalk& walk, std::size_t from, std::size_t to, std::size_t first,
               TRepeat repeat) {
  const std::int64_t q = rules.q, newWord = rules.p - q;
  std::size_t k = from;
  std::size_t length = walk.length;
  std::int64_t slack = walk.slack;
  if (first >= to - from) {  // most walks: no look on the way
    for (; k < to; ++k) {
      ++length;
      slack += newWord + (q & -static_cast<std::int64_t>(repeat(k)));
      if (length >= rules.minimum && (rules.strict ? slack > 0 : slack >= 0)) {
        walk.length = length;
        return TWalkEnd::kEnded;
      }
    }
  }
  while (k < to) {
    std::size_t tokens = first;
    first = 0;
    if (tokens == 0) {
      tokens = TokensBeforeLook(rules, walk.most, walk.later, walk.beyond, length, slack, k);
      if (tokens == 0) {
        walk.length = length;
        return TWalkEnd::kHopeless;
      }
    }
    for (const std::size_t end = k + std::min(to - k, tokens); k < end; ++k) {
      ++length;
      slack += newWord + (q & -static_cast<std::int64_t>(repeat(k)));
      if (length >= rules.minimum && (rules.strict ? slack > 0 : slack >= 0)) {
        walk.length = length;
        return TWalkEnd::kEnded;
      }
    }
  }
  walk.length = length;
  walk.slack = slack;
  return TWalkEnd::kOut;
}

}  // namespace

void TTextSequence::LookForStop() const {
  if (StopAsked(stop_)) throw TError::Stopped();
}

bool ParseOrderMeasure(std::string_view name, TOrderMeasure& measure) {
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (name == kOrderMeasureTable[m].shortName) {
      measure = static_cast<TOrderMeasure>(m);
      return true;
    }
  }
  return false;
}

bool ParseVocdSeed(std::string_view text, std::uint64_t& seed) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, fault] = std::from_chars(text.data(), end, value);
  if (text.empty() || text[0] < '0' || text[0] > '9' || fault != std::errc() || at != end) return false;
  seed = value;
  return true;
}

bool ParseMtldWay(const TMtldWay& way, std::string_view value, TMtldOptions& options) {
  if (value != way.first && value != way.second) return false;
  options.*way.chosen = value == way.second;
  return true;
}

bool ParseThreshold(const char* text, TMtldOptions& options) {
  if (text[0] != '0' || text[1] != '.') return false;
  std::uint64_t numerator = 0, denominator = 1;
  int digits = 0;
  for (const char* c = text + 2; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || ++digits > 9) return false;
    numerator = numerator * 10 + static_cast<std::uint64_t>(*c - '0');
    denominator *= 10;
  }
  if (digits == 0 || numerator == 0) return false;
  options.thresholdNumerator = numerator;
  options.thresholdDenominator = denominator;
  return true;
}

std::string ThresholdText(const TMtldOptions& options) {
  std::string digits = std::to_string(options.thresholdNumerator);
  std::size_t places = 0;
  for (std::uint64_t d = options.thresholdDenominator; d > 1; d /= 10) ++places;
  if (digits.size() < places) digits.insert(0, places - digits.size(), '0');
  return "0." + digits;
}

// The TTR d / c of a factor against the threshold p / q, in integers: the
// slack p c - q d grows by p with each token and falls by q with each new
// word; the factor may end when it is >= 0 (> 0 when strict). p, q < 10^10
// and c < 2^32 keep it within 64 bits.

TTextSequence::TFactors TTextSequence::Factors(bool backward) {
  const TMtldOptions& o = measures_.mtldOptions;
  const auto p = static_cast<std::int64_t>(o.thresholdNumerator), q = static_cast<std::int64_t>(o.thresholdDenominator);
  std::uint64_t factors = 0, count = 0, distinct = 0;
  std::int64_t slack = 0;
  NewMark();
  const std::size_t n = numbers_.size();
  for (std::size_t k = 0; k < n; ++k) {
    if ((k & kStopLook) == 0) LookForStop();
    ++count;
    slack += p;
    if (FirstSeen(numbers_[backward ? n - 1 - k : k])) {
      ++distinct;
      slack -= q;
    }
    if (count >= o.minimumFactor && (o.strict ? slack > 0 : slack >= 0)) {
      ++factors;
      count = distinct = 0;
      slack = 0;
      NewMark();
    }
  }
  // The partial factor: (1 - TTR) / (1 - threshold) = q (c - d) / (c (q - p)).
  TFactors f;
  if (count == 0) {
    f.top = factors;
    return f;
  }
  f.bottom = static_cast<unsigned __int128>(count) * static_cast<std::uint64_t>(q - p);
  f.top = static_cast<unsigned __int128>(factors) * f.bottom +
          static_cast<unsigned __int128>(q) * (count - distinct);
  return f;
}

// The moving averages: a walk from every token, each until its TTR meets
// the threshold (a complete factor, its length counted) or the text ends
// (left out). Forward walks serve both: the wrapped one goes on from the
// text's start where the forward one ends incomplete, for at most the
// text's length.
//
// A walk is taken only as far as it could still end. With slack s and R
// tokens left, a walk can still end only while s + p R >= 0 (its slack
// rises by at most p a token, at a repeat), and while s + q L >= 0, L being
// the repeats the text has left (tokens whose word came before them): a
// walk in a stretch of words that never come again is given up at once.
// And since a walk of c tokens can end only if it holds at least
// c (q - p) / q repeats, which no part of the text has more of than its
// N - V, no walk is longer than that allows. A walk then costs its
// factor's length, or the few tokens in which it could still have ended:
// the whole costs the text's tokens times the mean factor length, however
// extreme the threshold or the minimum factor.
//
// Whether a token repeats a word of the walk is read from one array, not
// from marks per walk: `previous[k]` is where the word of token k came
// last before k, or, for its first coming, where it comes last of all
// (k itself when only once). From a walk begun at i, token k >= i repeats
// a word iff i <= previous[k] < k; past the text's end, at k < i, iff
// previous[k] < k (seen since the start) or previous[k] >= i (seen before
// the end).
void TTextSequence::MovingWalks(bool backward, bool wrapped, TMovingFactors& out) {
  const TMtldOptions& o = measures_.mtldOptions;
  const auto p = static_cast<std::int64_t>(o.thresholdNumerator), q = static_cast<std::int64_t>(o.thresholdDenominator);
  const std::size_t n = numbers_.size();
  if (n >= std::numeric_limits<std::uint32_t>::max()) return;  // positions in 32 bits; none counted
  std::vector<std::uint32_t> previous(n), later(n + 1);
  std::uint64_t types = 0;
  {
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> last, first;
    for (std::size_t k = 0; k < n; ++k) {
      if ((k & kStopLook) == 0) LookForStop();
      const std::uint32_t word = numbers_[backward ? n - 1 - k : k];
      if (word >= last.size()) {
        last.resize(word + std::size_t{1} + last.size() / 2, kNone);
        first.resize(last.size(), kNone);
      }
      if (last[word] == kNone) {
        first[word] = static_cast<std::uint32_t>(k);
        ++types;
      }
      previous[k] = last[word] == kNone ? static_cast<std::uint32_t>(k) : last[word];
      last[word] = static_cast<std::uint32_t>(k);
    }
    for (std::size_t word = 0; word < first.size(); ++word) {
      if (first[word] != kNone) previous[first[word]] = last[word];
    }
    for (std::size_t k = n; k-- > 0;) later[k] = later[k + 1] + (previous[k] < k);
  }
  const unsigned __int128 reachable = static_cast<unsigned __int128>(n - types) * static_cast<std::uint64_t>(q) /
                                      static_cast<std::uint64_t>(q - p);
  const std::size_t longest = static_cast<std::size_t>(std::min<unsigned __int128>(n, reachable));
  const std::uint32_t* const before = previous.data();
  const TWalkRules rules{p,
                         q,
                         o.minimumFactor,
                         o.strict,
                         o.strict ? 1 : 0,
                         1.0 / static_cast<double>(q),
                         0.5 / static_cast<double>(q)};
  TFactorLengths& direction = backward ? out.backward : out.forward;
  // Each walk's first look, without a division: p most / q as `most` falls
  // by one a walk (the walks near the end of an unwrapped text), and the
  // repeats left over two.
  std::size_t reachTokens = static_cast<std::size_t>(static_cast<unsigned __int128>(p) * longest / static_cast<std::uint64_t>(q));
  std::int64_t reachRest = static_cast<std::int64_t>(static_cast<unsigned __int128>(p) * longest % static_cast<std::uint64_t>(q));
  // The text written out twice: a walk from i that has not ended once round
  // holds every type from then on, so it ends at the first length past n
  // that the threshold and the minimum allow, the same for every walk, if
  // the second copy lasts that long (2n - i tokens in all).
  const bool doubled = wrapped && o.maWrapDoubled;
  const unsigned __int128 typesOverP = static_cast<unsigned __int128>(types) * static_cast<std::uint64_t>(q);
  const unsigned __int128 atThreshold = o.strict ? typesOverP / static_cast<std::uint64_t>(p) + 1
                                                 : (typesOverP + static_cast<std::uint64_t>(p) - 1) / static_cast<std::uint64_t>(p);
  const unsigned __int128 pastRound =
      std::max<unsigned __int128>({static_cast<unsigned __int128>(n) + 1, o.minimumFactor, atThreshold});
  auto endPastRound = [&](std::size_t i) {
    if (doubled && i + pastRound <= 2 * static_cast<unsigned __int128>(n)) {
      out.wrapped.sum += pastRound;
      ++out.wrapped.count;
    }
  };
  // The tokens walked, and at how many the stop flag was looked at last.
  std::uint64_t steps = 0, looked = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (steps - looked > kStopLook) {
      looked = steps;
      LookForStop();
    }
    const auto start = static_cast<std::uint32_t>(i);
    const std::size_t stop = std::min(n, i + longest);
    const std::size_t wrapStop = wrapped && i + longest > n ? i + longest - n : 0;
    TWalk walk;
    walk.most = stop - i + wrapStop;
    walk.later = later.data();
    walk.beyond = wrapStop;
    if (walk.most < longest) {  // one fewer than the walk before; no branch on the borrow
      reachRest -= p;
      const std::int64_t borrow = reachRest >> 63;
      reachRest += q & borrow;
      reachTokens += static_cast<std::size_t>(borrow);
    }
    if (walk.most == 0 || walk.most < rules.minimum) {
      endPastRound(i);
      continue;
    }
    const std::size_t first = std::min<std::size_t>(reachTokens, (later[i] + wrapStop) / 2) + 1;
    // i <= at < k, as one unsigned comparison, and no branch: which tokens
    // repeat a word is as good as random.
    const TWalkEnd end = Steps(rules, walk, i, stop, first, [before, start](std::size_t k) {
      return before[k] - start < static_cast<std::uint32_t>(k) - start;
    });
    steps += walk.length;
    if (end == TWalkEnd::kEnded) {
      direction.sum += walk.length;
      ++direction.count;
      if (wrapped) {
        out.wrapped.sum += walk.length;
        ++out.wrapped.count;
      }
    } else if (end != TWalkEnd::kOut || wrapStop == 0) {
      endPastRound(i);
    } else {
      // Past the end no bound of repeats left: the text's start holds
      // repeats of words seen before its end.
      walk.later = nullptr;
      const std::size_t taken = walk.length;
      const TWalkEnd wrapEnd = Steps(rules, walk, 0, wrapStop, 0, [before, start](std::size_t k) {
        return before[k] - static_cast<std::uint32_t>(k) >= start - static_cast<std::uint32_t>(k);
      });
      steps += walk.length - taken;
      if (wrapEnd == TWalkEnd::kEnded) {
        out.wrapped.sum += walk.length;
        ++out.wrapped.count;
      } else {
        endPastRound(i);
      }
    }
  }
  out.steps += steps;
}

TTextSequence::TMovingFactors TTextSequence::MovingFactors(bool wrapped) {
  TMovingFactors moving;
  MovingWalks(false, wrapped, moving);
  MovingWalks(true, false, moving);
  return moving;
}

double TTextSequence::Mtld() {
  const TFactors forward = Factors(false), backward = Factors(true);
  if (forward.top == 0 || backward.top == 0) return kNotAvailable;
  // Each direction's value N / factors = N bottom / top, and the factor
  // counts top / bottom, in double-double.
  const TDD tokens{static_cast<double>(numbers_.size()), 0};
  const TDD forwardFactors = Divide(ToDD(forward.top), ToDD(forward.bottom));
  const TDD backwardFactors = Divide(ToDD(backward.top), ToDD(backward.bottom));
  if (measures_.mtldOptions.tokensOverFactors) {
    return Round(Divide(Multiply(tokens, 2.0), lexaret::Add(forwardFactors, backwardFactors)));
  }
  const TDD sum = lexaret::Add(Divide(tokens, forwardFactors), Divide(tokens, backwardFactors));
  return Round(Multiply(sum, 0.5));
}

double TTextSequence::Msttr() {
  // Whole segments only; the sum of their types is exact, then one
  // division.
  const std::size_t length = std::max<std::uint32_t>(1, measures_.segment), segments = numbers_.size() / length;
  if (segments == 0) return kNotAvailable;
  std::uint64_t types = 0;
  for (std::size_t s = 0; s < segments; ++s) {
    if (((s * length) & kStopLook) < length) LookForStop();
    NewMark();
    for (std::size_t k = s * length; k < (s + 1) * length; ++k) types += FirstSeen(numbers_[k]);
  }
  return static_cast<double>(types) / (static_cast<double>(length) * static_cast<double>(segments));
}

std::vector<double> TTextSequence::Take() {
  std::vector<double> values;
  const TOrderSet order = measures_.order;
  if (Has(order, TOrderMeasure::kMtld)) values.push_back(Mtld());
  if (Has(order, TOrderMeasure::kMtldMaBid) || Has(order, TOrderMeasure::kMtldMaWrap)) {
    TMovingFactors moving;
    const bool wrapped = Has(order, TOrderMeasure::kMtldMaWrap);
    if (Has(order, TOrderMeasure::kMtldMaBid)) {
      moving = MovingFactors(wrapped);
      if (!measures_.mtldOptions.maByDirection) {
        values.push_back(MeanLength(moving.forward.sum + moving.backward.sum,
                                    moving.forward.count + moving.backward.count));
      } else if (moving.forward.count == 0 || moving.backward.count == 0) {
        values.push_back(kNotAvailable);
      } else {
        const TDD forward = Divide(ToDD(moving.forward.sum), ToDD(moving.forward.count));
        const TDD backward = Divide(ToDD(moving.backward.sum), ToDD(moving.backward.count));
        values.push_back(Round(Multiply(lexaret::Add(forward, backward), 0.5)));
      }
    } else {
      MovingWalks(false, true, moving);
    }
    if (wrapped) values.push_back(MeanLength(moving.wrapped.sum, moving.wrapped.count));
  }
  if (Has(order, TOrderMeasure::kMsttr)) values.push_back(Msttr());
  if (Has(order, TOrderMeasure::kVocd)) values.push_back(VocdD(numbers_.data(), numbers_.size(), measures_.vocdSeed));
  numbers_.clear();
  return values;
}

}  // namespace lexaret
