#!/usr/bin/env python3
"""Peak memory of the chunked along over texts of growing size (it should
not grow with the text), and of tokens() (bytes a token beyond the
distinct tokens' characters).

    PYTHONPATH=build/python python3 bench/python_along_memory.py [MILLIONS...]

Each size runs in a fresh interpreter, so that each peak is its own. The
text: MILLIONS million tokens drawn from 20,000 words, in a scratch file.
"""
import os
import random
import resource
import subprocess
import sys
import tempfile
import time


def peak_mb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024


def one(path, what):
    import lexaret
    before = peak_mb()
    start = time.process_time()
    if what == "along":
        rows = 0
        for chunk in lexaret.along(files=path, lag=100, measures="window", chunk_windows=1_000_000):
            rows += len(chunk)
        extra = f"{rows} windows"
    else:
        tokens = lexaret.tokens(files=path)
        extra = f"{(peak_mb() - before) * 2**20 / len(tokens):.1f} bytes a token"
    print(f"{what}: peak {peak_mb():.0f} MB (before the call {before:.0f} MB), "
          f"{time.process_time() - start:.1f} s processor, {extra}")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--one":
        one(sys.argv[2], sys.argv[3])
        return
    sizes = [int(a) for a in sys.argv[1:]] or [5, 20]
    rng = random.Random(1)
    words = [f"w{chr(97 + k % 26)}{chr(97 + k // 26 % 26)}{chr(97 + k // 676)}" for k in range(20000)]
    print(f"{os.cpu_count()} processors")
    for millions in sizes:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
            for _ in range(millions * 10):
                f.write(" ".join(rng.choices(words, k=100_000)) + "\n")
        try:
            print(f"{millions} million tokens:")
            for what in ("along", "tokens"):
                subprocess.run([sys.executable, __file__, "--one", f.name, what], check=True)
        finally:
            os.unlink(f.name)


if __name__ == "__main__":
    main()
