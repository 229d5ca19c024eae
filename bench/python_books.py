#!/usr/bin/env python3
"""The same as bench/r_per_text.R from Python: per-text MTLD, HD-D and MATTR
of the 66 books, processor time of the whole process, each round a fresh
call.

    PYTHONPATH=build/python python3 bench/python_books.py BOOKS_FOLDER [ROUNDS]
"""
import os
import pathlib
import sys
import time

import lexaret

books = sorted(pathlib.Path(sys.argv[1]).glob("*.txt"))
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
print(f"{len(books)} books, {os.cpu_count()} processors")
for jobs in (1, None):
    for _ in range(rounds):
        cpu, wall = time.process_time(), time.perf_counter()
        frame = lexaret.per_text(files=books, lag=50, measures=["mtld", "hdd", "mattr"], jobs=jobs)
        print(f"jobs {jobs or 'all'}: {time.process_time() - cpu:.3f} s processor, {time.perf_counter() - wall:.3f} s wall,"
              f" {int(frame['tokens'].sum())} tokens")
