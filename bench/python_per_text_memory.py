#!/usr/bin/env python3
"""Peak memory and wall time of per_text over a million short texts (posts
of 5 to 60 words, a dict), the process's peak resident memory before and
after the call.

    PYTHONPATH=build/python python3 bench/python_per_text_memory.py [MEASURES] [window|whole]

MEASURES: comma-separated (default mtld,hdd); whole (the default) is
window=False.
"""
import random
import resource
import sys
import time

import lexaret


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def main():
    measures = sys.argv[1].split(",") if len(sys.argv) > 1 else ["mtld", "hdd"]
    window = len(sys.argv) > 2 and sys.argv[2] == "window"
    rng = random.Random(1)
    words = [f"w{k}" for k in range(3000)]
    texts = {f"post {k}": " ".join(rng.choices(words, k=rng.randint(5, 60))) for k in range(1_000_000)}
    before = peak_mb()
    start = time.perf_counter()
    frame = lexaret.per_text(texts, measures=measures, window=window)
    print(f"{len(frame):,} texts, {measures}, window={window}: {time.perf_counter() - start:.2f} s wall, "
          f"peak {peak_mb():.0f} MB ({before:.0f} MB before the call)")


if __name__ == "__main__":
    main()
