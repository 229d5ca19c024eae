#!/usr/bin/env python3
"""The per-text road's speed from Python, in processor time of the whole
process (every thread) and wall time, on generated Zipf texts.

(a) 1,000 texts of 200 to 5,000 tokens (uniform): MSTTR, MTLD and the
    whole-text HD-D with window=False, against the same measures written in
    plain Python as the Python packages write them (a set per segment; one
    factor loop a direction; HD-D from math.comb), each timed on the same
    token lists. The plain versions check the values too.
(b) 100,000 texts of 10 to 5,000 tokens (log-uniform, so most are short, as
    in learner or social-media corpora), as strings cut by the standard
    format (a corpus read from a TSV), with MTLD and HD-D: texts per
    processor second on one thread.
(c) The same corpus with jobs=1 and jobs=4: the wall-clock ratio, printed
    only when the process may use at least 4 processors.

    PYTHONPATH=build/python python3 bench/python_per_text.py [repetitions]
"""
import math
import os
import sys
import time

import numpy

import lexaret


def zipf_texts(count, shortest, longest, log_uniform, seed):
    rng = numpy.random.default_rng(seed)
    words = numpy.array([f"w{k}" for k in range(20000)])
    if log_uniform:
        lengths = numpy.exp(rng.uniform(math.log(shortest), math.log(longest), count)).astype(int)
    else:
        lengths = rng.integers(shortest, longest + 1, count)
    ranks = (rng.zipf(1.3, int(lengths.sum())) - 1) % len(words)
    tokens, at = [], 0
    for length in lengths:
        tokens.append(words[ranks[at:at + length]].tolist())
        at += length
    return tokens


def msttr(tokens, segment=100):
    whole = len(tokens) // segment
    if whole == 0:
        return math.nan
    return sum(len(set(tokens[k * segment:(k + 1) * segment])) for k in range(whole)) / (whole * segment)


def mtld_direction(tokens, threshold=0.72):
    factors, types, count = 0.0, set(), 0
    for token in tokens:
        types.add(token)
        count += 1
        if len(types) / count <= threshold:
            factors += 1
            types, count = set(), 0
    if count > 0:
        factors += (1 - len(types) / count) / (1 - threshold)
    return len(tokens) / factors if factors > 0 else math.nan


def mtld(tokens):
    return (mtld_direction(tokens) + mtld_direction(tokens[::-1])) / 2


def hdd(tokens, sample=42):
    n = len(tokens)
    if n < sample:
        return math.nan
    counts = {}
    for token in tokens:
        counts[token] = counts.get(token, 0) + 1
    whole = math.comb(n, sample)
    return sum(1 - math.comb(n - c, sample) / whole for c in counts.values()) / sample


def timed(call, repetitions):
    """The least processor and wall time of `repetitions` calls, and the last result."""
    best_cpu = best_wall = math.inf
    result = None
    for _ in range(repetitions):
        cpu, wall = time.process_time(), time.perf_counter()
        result = call()
        best_cpu = min(best_cpu, time.process_time() - cpu)
        best_wall = min(best_wall, time.perf_counter() - wall)
    return best_cpu, best_wall, result


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    print(f"processors the process may use: {cores}")

    texts = zipf_texts(1000, 200, 5000, False, 1)
    tokens = sum(map(len, texts))
    print(f"(a) 1,000 texts, {tokens:,} tokens; processor seconds, best of {repetitions}")
    for short, plain, options in (("msttr", msttr, dict(msttr_segment=100)), ("mtld", mtld, {}),
                                  ("hdd", hdd, {})):
        ours_cpu, _, frame = timed(lambda: lexaret.per_text(texts, measures=[short], window=False, jobs=1,
                                                            **options), repetitions)
        plain_cpu, _, values = timed(lambda: [plain(t) for t in texts], 1)
        worst = float(numpy.nanmax(numpy.abs(frame[short].to_numpy() - numpy.array(values))))
        print(f"    {short:<6} Lexaret {ours_cpu:7.3f} s   plain Python {plain_cpu:7.3f} s   "
              f"{plain_cpu / ours_cpu:6.1f}x   largest difference {worst:.1e}")

    lists = zipf_texts(100_000, 10, 5000, True, 2)
    tokens = sum(map(len, lists))
    texts = {f"text {k}": " ".join(words) for k, words in enumerate(lists)}
    del lists
    print(f"(b) 100,000 texts of 10 to 5,000 tokens, {tokens:,} tokens ({tokens / len(texts):.0f} a text), "
          "MTLD and HD-D")
    cpu, wall, _ = timed(lambda: lexaret.per_text(texts, measures=["mtld", "hdd"], window=False, jobs=1),
                         repetitions)
    print(f"    jobs=1: {cpu:6.2f} s processor, {wall:6.2f} s wall: {len(texts) / cpu:,.0f} texts "
          f"({tokens / cpu / 1e6:.1f} M tokens) per processor second")
    cpu4, wall4, _ = timed(lambda: lexaret.per_text(texts, measures=["mtld", "hdd"], window=False, jobs=4),
                           repetitions)
    print(f"(c) jobs=4: {cpu4:6.2f} s processor, {wall4:6.2f} s wall", end="")
    if cores >= 4:
        print(f": {wall / wall4:.2f}x the wall-clock speed of jobs=1")
    else:
        print(" (fewer than 4 processors: no ratio)")


if __name__ == "__main__":
    main()
