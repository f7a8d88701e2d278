#!/usr/bin/env python3
"""hanzi2pinyin --jobs N beside --jobs 1: whole-process speed and peak memory.

    bench/jobs.py [--runs 15] [--jobs 2] [--hanzi2pinyin build/src/hanzi2pinyin] FILE...

For each FILE the two commands run in turn, --jobs 1 then --jobs N, RUNS times each, output to
/dev/null; each run's wall-clock time and peak resident memory (the maximum resident set size,
from /usr/bin/time) are taken. Alternating the commands spreads the machine's noise over both.
With --clean 0.1, a pair of runs during which other processes took more than 10% of the
processors (from /proc/stat, less the program's own time) is dropped and run again, for up to
--limit seconds per file. Prints, per file, the median and range of each, and the speed-up of
the medians and of the fastest runs; the outputs of the two are compared once, byte for byte,
first.

    bench/jobs.py --long-line 100 [--jobs 2]

writes a line of 100 MB without a break (Chinese text and ASCII, from a fixed seed) to a
temporary file and reports the peak memory of converting it, with --jobs 1 and --jobs N.
"""

import argparse
import hashlib
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_PROGRAM = ROOT / "build" / "src" / "hanzi2pinyin"
GNU_TIME = "/usr/bin/time"  # Debian's package "time"


def processor_ticks():
    """(busy, all) processor time of the whole machine so far, in clock ticks, from /proc/stat."""
    with open("/proc/stat") as stat:
        fields = [int(x) for x in stat.readline().split()[1:8]]
    return sum(fields) - fields[3] - fields[4], sum(fields)  # all less idle and iowait


TICKS = os.sysconf("SC_CLK_TCK")


def run_once(command):
    """Runs the command with its output thrown away; (seconds, peak resident KiB, share of the
    machine's processor time that other processes took meanwhile).

    The peak comes from GNU time (%M, as -v reports it): Python's own wait4 would count the
    memory of the Python process forked before the program starts."""
    with open(os.devnull, "wb") as sink:
        busy0, all0 = processor_ticks()
        start = time.perf_counter()
        process = subprocess.run([GNU_TIME, "-f", "%M %U %S", *command], stdout=sink, stderr=subprocess.PIPE,
                                 text=True)
        seconds = time.perf_counter() - start
        busy1, all1 = processor_ticks()
    if process.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))}: exit status {process.returncode}\n{process.stderr}")
    kib, user, system = process.stderr.split()[-3:]
    own = (float(user) + float(system)) * TICKS
    others = max(0.0, (busy1 - busy0) - own) / max(1, all1 - all0)
    return seconds, int(kib), others


def digest(command):
    result = hashlib.sha256()
    with subprocess.Popen(command, stdout=subprocess.PIPE) as process:
        for block in iter(lambda: process.stdout.read(1 << 20), b""):
            result.update(block)
    return result.hexdigest()


def spread(values, unit, scale=1.0):
    digits = 3 if unit == "s" else 1
    values = [v * scale for v in values]
    return f"{statistics.median(values):.{digits}f} {unit} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def compare(program, jobs, files, runs, options, clean, limit):
    for file in files:
        one = [program, *options, "--jobs", "1", file]
        many = [program, *options, "--jobs", str(jobs), file]
        if digest(one) != digest(many):
            sys.exit(f"{file}: --jobs {jobs} writes other bytes than --jobs 1")
        times = {1: [], jobs: []}
        memory = {1: [], jobs: []}
        dropped = 0
        deadline = time.monotonic() + limit
        while len(times[1]) < runs:
            pair = [(n, *run_once(command)) for n, command in ((1, one), (jobs, many))]
            if clean is not None and max(others for *_, others in pair) > clean:
                dropped += 1
                if time.monotonic() < deadline:
                    continue
                print(f"  (gave up waiting for a quiet machine: {dropped} pairs dropped)")
                clean = None
            for n, seconds, kib, _ in pair:
                times[n].append(seconds)
                memory[n].append(kib)
        size = os.path.getsize(file) / 1e6
        print(f"{file} ({size:.1f} MB){' ' + ' '.join(options) if options else ''}, {runs} runs each"
              + (f" ({dropped} pairs dropped: other processes took over {clean:.0%} of the processors)"
                 if clean is not None else "") + ":")
        for n in (1, jobs):
            print(f"  --jobs {n}: {spread(times[n], 's')}, {size / statistics.median(times[n]):.0f} MB/s, "
                  f"peak {spread(memory[n], 'MiB', 1 / 1024)}")
        print(f"  speed-up of the medians: {statistics.median(times[1]) / statistics.median(times[jobs]):.2f}x, "
              f"of the fastest runs: {min(times[1]) / min(times[jobs]):.2f}x")


def long_line(program, jobs, megabytes):
    pieces = ["银行行长", "重庆", "汉字转拼音", "我用iPhone打电话", "2024年", "，", " ", "和", "中文", "abc", "\r"]
    rng = random.Random(20261212)
    with tempfile.NamedTemporaryFile(suffix=".txt", delete=False) as out:
        path = out.name
        written = 0
        while written < megabytes * 1_000_000:
            block = "".join(rng.choice(pieces) for _ in range(50_000)).encode()
            out.write(block)
            written += len(block)
    try:
        print(f"one line of {written / 1e6:.0f} MB without a break:")
        for n in (1, jobs):
            seconds, kib, _ = run_once([program, "--jobs", str(n), path])
            print(f"  --jobs {n}: {seconds:.2f} s, peak {kib / 1024:.1f} MiB")
    finally:
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="*", help="inputs to convert")
    parser.add_argument("--hanzi2pinyin", type=Path, default=DEFAULT_PROGRAM, help="the built command line")
    parser.add_argument("--jobs", type=int, default=2, help="threads to set beside one (2)")
    parser.add_argument("--runs", type=int, default=15, help="runs of each command per file (15)")
    parser.add_argument("--option", action="append", default=[], help="an option for both commands (repeatable)")
    parser.add_argument("--clean", type=float, metavar="SHARE",
                        help="drop a pair of runs during which other processes took more than SHARE (0.1: 10%%) of "
                             "the processors, and run another")
    parser.add_argument("--limit", type=float, default=900, help="seconds to go on dropping pairs per file (900)")
    parser.add_argument("--long-line", type=int, metavar="MB", help="peak memory on one line of MB megabytes")
    args = parser.parse_args()
    if not args.hanzi2pinyin.exists():
        sys.exit(f"{args.hanzi2pinyin} not found: build it first (scripts/test)")
    if not os.path.exists(GNU_TIME):
        sys.exit(f"{GNU_TIME} not found: apt-get install time")
    print(f"{os.cpu_count()} processors; load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    if args.files:
        compare(args.hanzi2pinyin, args.jobs, args.files, args.runs, args.option, args.clean, args.limit)
    if args.long_line:
        long_line(args.hanzi2pinyin, args.jobs, args.long_line)
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
