#!/usr/bin/env python3
"""The Python module's speed: lazy_pinyin, pinyin, convert and convert_file beside hanzi2pinyin
on the same files, and two threads beside one.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py        (after scripts/test)
    bench/python_bench.py --repeat 5 --json python-bench.json

The files are those of bench/compare.py, made once in --work and kept: the throughput
benchmark's mixed text (write_corpus, 23.8 MB) and a text of pinyin-database words (20 MB).
MB/s is 10^6 bytes of UTF-8 input per second: wall-clock and CPU time (user + system, all
threads; for hanzi2pinyin the child's), each the median of --repeat runs taken in rounds (every
call once a round). The calls take a str
already in memory (convert_file and hanzi2pinyin read the file, and write to /dev/null).
Threads: two threads each convert the whole text with one shared Converter (or call
lazy_pinyin), beside one thread doing it once, taken in turn; the speed-up is
2 x t(one) / t(two), wall-clock, from the medians and from the fastest runs, so it needs an
otherwise idle machine (the load average is printed at the start and the end). Every result is
freed after its timing, one thread's and two threads' alike.
"""

import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import accuracy  # noqa: E402
import compare  # noqa: E402

ROOT = accuracy.ROOT
sys.path.insert(0, str(ROOT / "build" / "python"))
import tolvia_pinyin  # noqa: E402
from tolvia_pinyin import Converter, Style, convert, lazy_pinyin, pinyin  # noqa: E402


def measure(call, repeat):
    """(wall seconds, CPU seconds), each the median of repeat runs."""
    walls, cpus = [], []
    for _ in range(repeat):
        cpu, wall = time.process_time(), time.perf_counter()
        result = call()
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
        del result
    return statistics.median(walls), statistics.median(cpus)


def measure_process(command, path, repeat):
    walls, cpus = [], []
    for _ in range(repeat):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        wall = time.perf_counter()
        with open(path, "rb") as src, open(os.devnull, "wb") as dst:
            subprocess.run(command, stdin=src, stdout=dst, check=True)
        walls.append(time.perf_counter() - wall)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return statistics.median(walls), statistics.median(cpus)


def in_threads(call, count):
    """The call made by count threads at once. Their results are returned, to be freed after the
    timing as one thread's is: freeing a list of millions of items holds the GIL."""
    def run():
        results = [None] * count

        def target(k):
            results[k] = call()

        threads = [threading.Thread(target=target, args=(k,)) for k in range(count)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return results
    return run


def two_threads_speedup(call, repeat):
    """How much more text two threads get through than one: 2 x t(one) / t(two), wall-clock,
    from repeat runs of each taken in turn, so that a change in the machine's load meets both.
    Returns (ratio of the medians, ratio of the fastest runs): on a shared machine a run that
    another process slowed drags the median, while the fastest runs show what the two cores
    give when they are free."""
    ones, twos = [], []
    for _ in range(repeat):
        ones.append(measure(call, 1)[0])
        twos.append(measure(in_threads(call, 2), 1)[0])
    return 2 * statistics.median(ones) / statistics.median(twos), 2 * min(ones) / min(twos)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--hanzi2pinyin", type=Path, default=accuracy.DEFAULT_HANZI2PINYIN)
    parser.add_argument("--write-corpus", type=Path, default=ROOT / "build" / "bench" / "write_corpus")
    parser.add_argument("--db", type=Path, default=accuracy.DEFAULT_DB, help="pinyin-database's main.db (the words text)")
    parser.add_argument("--work", type=Path, default=Path(tempfile.gettempdir()) / "tolvia-compare")
    parser.add_argument("--words-mb", type=float, default=20)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--json", type=Path, help="write the figures here too")
    args = parser.parse_args()

    files = compare.texts(args.work, args.write_corpus, args.db, args.words_mb, "python_bench")

    load_at_start = os.getloadavg()[0]
    print(f"machine: {compare.machine()}; Python {sys.version.split()[0]}; tolvia_pinyin {tolvia_pinyin.__version__} "
          f"from {Path(tolvia_pinyin.__file__).parent}; load average {load_at_start:.2f} at start")
    converter = Converter()
    figures = {}
    for name, path in files:
        text = path.read_text(encoding="utf-8")
        mb = path.stat().st_size / 1e6
        rows = [
            ("lazy_pinyin(text)", lambda: lazy_pinyin(text)),
            ("lazy_pinyin(text, style=Style.TONE3)", lambda: lazy_pinyin(text, style=Style.TONE3)),
            ("pinyin(text)", lambda: pinyin(text)),
            ("convert(text)", lambda: convert(text)),
            ("convert(text, style='tone_marks')", lambda: convert(text, style="tone_marks")),
            ("convert_file(path, '/dev/null')", lambda: converter.convert_file(path, os.devnull)),
        ]
        processes = [("hanzi2pinyin < path > /dev/null", [str(args.hanzi2pinyin)]),
                     ("hanzi2pinyin --tones marks", [str(args.hanzi2pinyin), "--tones", "marks"])]
        # In rounds, each call once a round, so that a change in the machine's speed meets all.
        runs = {label: [] for label, _ in rows + processes}
        for _ in range(args.repeat):
            for label, call in rows:
                runs[label].append(measure(call, 1))
            for label, command in processes:
                runs[label].append(measure_process(command, path, 1))
        results = {label: (statistics.median(w for w, _ in times), statistics.median(c for _, c in times))
                   for label, times in runs.items()}
        threads = {"convert": two_threads_speedup(lambda: converter.convert(text), args.repeat),
                   "lazy_pinyin": two_threads_speedup(lambda: lazy_pinyin(text), args.repeat)}

        print(f"\n{name}: {path} ({mb:.1f} MB)")
        print(f"  {'call':<42} {'MB/s wall':>10} {'MB/s CPU':>10}")
        table = {}
        for label, (wall, cpu) in results.items():
            table[label] = {"mb_per_s_wall": mb / wall, "mb_per_s_cpu": mb / cpu}
            print(f"  {label:<42} {mb / wall:>10.1f} {mb / cpu:>10.1f}")
        h = results["hanzi2pinyin < path > /dev/null"]
        for label in ("convert(text)", "convert_file(path, '/dev/null')"):
            print(f"  {label} / hanzi2pinyin: {h[0] / results[label][0]:.2f} wall, {h[1] / results[label][1]:.2f} CPU")
        print("  two threads / one (medians; fastest runs): "
              + ", ".join(f"{label} {median:.2f}x; {fastest:.2f}x" for label, (median, fastest) in threads.items()))
        figures[name] = {"mb": mb, "calls": table,
                         "two_threads_speedup": {label: {"medians": median, "fastest": fastest}
                                                 for label, (median, fastest) in threads.items()}}

    load_at_end = os.getloadavg()[0]
    print(f"\nload average {load_at_end:.2f} at the end")
    if args.json:
        args.json.write_text(json.dumps({"machine": compare.machine(), "load": [load_at_start, load_at_end],
                                         "files": figures}, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
