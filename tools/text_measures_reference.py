"""The references of the measures of whole texts (see measures_reference.py,
which runs this with --texts): each value from the definition, read
literally, in exact fractions or 60-digit decimals, slowly.

- MTLD: factors forward and backward, the partial factor, then the mean of
  the two values (or the tokens over the mean factor count).
- MTLD-MA-Bid and -Wrap: a walk from every token, each to the end of its
  factor, with no shortcut; the mean length of the complete ones.
- MSTTR: the mean TTR of whole segments.
- vocd-D: the same samples as Lexaret's generator draws (SplitMix64, Lemire's
  bounded draw, Floyd's sampling), the fit by bisection on the least-squares
  derivative in 60 digits, the three runs averaged.
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60
NAN = None
MASK = (1 << 64) - 1


def lcg_text(n, vocabulary, seed):
    words, x = [], seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) % (1 << 31)
        words.append((x >> 16) % vocabulary)
    return words


def ends(distinct, count, o):
    p, q, strict, minimum = o["p"], o["q"], o["strict"], o["min"]
    if count < minimum:
        return False
    return distinct * q < p * count if strict else distinct * q <= p * count


def factors(words, o):
    total, seen, count = Fraction(0), set(), 0
    for w in words:
        seen.add(w)
        count += 1
        if ends(len(seen), count, o):
            total += 1
            seen, count = set(), 0
    if count:
        ttr = Fraction(len(seen), count)
        total += (1 - ttr) / (1 - Fraction(o["p"], o["q"]))
    return total


def mtld(words, o):
    f, b = factors(words, o), factors(words[::-1], o)
    if f == 0 or b == 0:
        return NAN
    n = len(words)
    if o["combine"]:
        return 2 * n / (f + b)
    return (n / f + n / b) / 2


def walk_lengths(words, o, wrap):
    n, lengths = len(words), []
    for i in range(n):
        seen = set()
        limit = n if wrap else n - i
        for c in range(1, limit + 1):
            seen.add(words[(i + c - 1) % n])
            if ends(len(seen), c, o):
                lengths.append(c)
                break
    return lengths


def mean(lengths):
    return NAN if not lengths else Fraction(sum(lengths), len(lengths))


def msttr(words, segment):
    segments = len(words) // segment
    if segments == 0:
        return NAN
    types = sum(len(set(words[s * segment:(s + 1) * segment])) for s in range(segments))
    return Fraction(types, segment * segments)


class Random:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, bound):
        product = self.next() * bound
        if product & MASK < bound:
            rejected = ((1 << 64) - bound) % bound
            while product & MASK < rejected:
                product = self.next() * bound
        return product >> 64


def fit(means):
    def slope(d):
        total = Decimal(0)
        for k, m in enumerate(means):
            n = Decimal(35 + k)
            s = (1 + 2 * n / d).sqrt()
            total += (2 / (1 + s) - m) * n / (s * (1 + s) * (1 + s))
        return total
    if all(m == 1 for m in means):
        return NAN
    low, high = Decimal(1), Decimal(1)
    while slope(high) <= 0:
        high *= 2
    while slope(low) >= 0:
        low /= 2
    for _ in range(230):
        middle = (low + high) / 2
        if slope(middle) < 0:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def vocd(words):
    n = len(words)
    if n < 50:
        return NAN
    random, runs = Random(20001), []
    for _ in range(3):
        means = []
        for size in range(35, 51):
            types = 0
            for _ in range(100):
                positions = []
                for k in range(size):
                    j = n - size + k
                    t = random.below(j + 1)
                    positions.append(j if t in positions else t)
                types += len({words[p] for p in positions})
            means.append(Decimal(types) / Decimal(100 * size))
        d = fit(means)
        if d is NAN:
            return NAN
        runs.append(d)
    return sum(runs) / 3


def options(p=72, q=100, strict=False, minimum=0, combine=False, segment=10):
    return {"p": p, "q": q, "strict": strict, "min": minimum, "combine": combine, "segment": segment}


def cases():
    """(name, explicit words or None, (n, vocabulary, seed), options)."""
    at_threshold = []
    for b in range(4):  # 18 new words, then 7 repeats: a TTR of 18/25 = 0.72 exactly
        at_threshold += list(range(18 * b, 18 * b + 18)) + [18 * b] * 7
    constructed = "a b a c a b d a b a c a b a a b c d e a b".split()
    yield "shorter than a factor", [0, 1, 2, 3, 4, 0], None, options(segment=3)
    yield "TTR exactly at the threshold", at_threshold, None, options(segment=25)
    yield "... strictly below it", at_threshold, None, options(strict=True, segment=25)
    yield "TTR never down to the threshold", list(range(60)) + list(range(10)), None, options()
    yield "one word repeated", [0] * 60, None, options()
    yield "every word distinct", list(range(60)), None, options()
    yield "a constructed text", [ord(w) - ord("a") for w in constructed], None, options(segment=5)
    yield "0.72, at or below", None, (2000, 60, 7), options(segment=50)
    yield "0.5, strictly below", None, (2000, 60, 7), options(1, 2, True)
    yield "factors of 10 tokens at least", None, (2000, 60, 7), options(minimum=10)
    yield "tokens over the mean factor count", None, (2000, 60, 7), options(combine=True)
    yield "0.66, a large vocabulary", None, (3000, 2000, 11), options(66, 100, segment=100)
    # LexicalRichness's documented example, its words numbered in order of
    # first coming: its mtld(threshold=0.72) is 46.79226361031519.
    yield "a published example", [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 10, 11, 12, 13, 14, 15, 16, 13, 17, 18, 19, 20, 21, 22, 11, 23, 19, 24, 25, 26, 13, 18, 27, 28, 29, 30, 31, 32, 33, 22, 34, 32, 35, 36, 37, 13, 29, 18, 12, 7, 38, 1, 34, 34, 32, 35], None, options(segment=25)
    yield "vocd-D's smallest text", None, (50, 30, 3), options()
    yield "one token short of it", None, (49, 30, 3), options()


def number(x):
    if x is NAN:
        return "NAN"
    if isinstance(x, Fraction):
        x = Decimal(x.numerator) / Decimal(x.denominator)
    return "{:.20e}".format(x)


def main(windows, hdd):
    print("// Generated by tools/measures_reference.py --texts: do not edit.")
    print("// The measures of whole texts: {name, words (or none), {n, vocabulary, seed}")
    print("// of a pseudo-random text, {p, q, strict, minimum factor, tokens over factors,")
    print("// segment}, {MTLD, MTLD-MA-Bid, MTLD-MA-Wrap, MSTTR, vocd-D}} to 20 digits.")
    print("#ifdef LEXARET_TEXT_CASES")
    for name, words, spec, o in cases():
        if words is None:
            words = lcg_text(*spec)
        forward, backward = walk_lengths(words, o, False), walk_lengths(words[::-1], o, False)
        values = [mtld(words, o), mean(forward + backward), mean(walk_lengths(words, o, True)),
                  msttr(words, o["segment"]), vocd(words)]
        listed = "{%s}" % ", ".join("%du" % w for w in words) if spec is None else "{}"
        n, v, seed = spec if spec else (0, 0, 0)
        print('{"%s", %s, {%du, %du, %du}, {%du, %du, %s, %du, %s, %du}, {%s}},' % (
            name, listed, n, v, seed, o["p"], o["q"], str(o["strict"]).lower(), o["min"],
            str(o["combine"]).lower(), o["segment"], ", ".join(number(x) for x in values)))
    print("#endif")
    print("// HD-D for other samples: {frequencies {count, types}...}, sample, value.")
    print("#ifdef LEXARET_HDD_CASES")
    for frequencies in windows():
        n = sum(c * m for c, m in frequencies)
        if n > 100000:
            continue
        for sample in (1, 35, 50, 1000):
            pairs = ", ".join("{%du, %du}" % (c, m) for c, m in frequencies)
            print("{{%s}, %du, %s}," % (pairs, sample, number(hdd(frequencies, sample))))
    print("#endif")
