#!/usr/bin/env python3
"""The Python module's speed on the King James Bible as a 200,000-token list
(run scripts/bench-texts.sh first), lag 100, every window: tokens per second
of processor time (all threads of the process), the data frame's making
counted. Three inputs: the list as a file in the lines format, as a Python
list of str, and the same file with all nineteen measures.

    PYTHONPATH=build/python python3 bench/python_along.py [repetitions]
"""
import os
import pathlib
import re
import sys
import tempfile
import time

import lexaret

BIBLE = pathlib.Path(os.environ.get("TMPDIR", "/tmp")) / "lexaret-bench" / "kjv.txt"
TOKENS = 200_000


def measure(label, call, tokens, repetitions):
    call()  # warm: pages, the allocator
    best = None
    for _ in range(repetitions):
        start = time.process_time()
        frame = call()
        spent = time.process_time() - start
        best = spent if best is None else min(best, spent)
    print(f"{label:<44} {len(frame):>8} rows  {best * 1000:8.2f} ms  {tokens / best / 1e6:8.1f} M tokens/s")


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    if not BIBLE.exists():
        sys.exit(f"no {BIBLE}: run scripts/bench-texts.sh")
    words = re.findall(r"[A-Za-z']+", BIBLE.read_text(encoding="utf-8"))[:TOKENS]
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "kjv-words.txt"
        path.write_text("\n".join(words) + "\n", encoding="utf-8")
        print(f"{len(words)} tokens, lag 100, every window; best of {repetitions}, processor time")
        measure("file, lines format: types, hapax, entropy", lambda: lexaret.along(path, 100, format="lines"),
                len(words), repetitions)
        measure("Python list of str: types, hapax, entropy", lambda: lexaret.along(tokens=words, lag=100), len(words),
                repetitions)
        measure("file, lines format: all nineteen measures",
                lambda: lexaret.along(path, 100, measures="all", format="lines"), len(words), repetitions)


main()
