#!/usr/bin/env python3
"""hanzi2pinyin --jobs N beside --jobs 1: whole-process speed and peak memory.

    bench/jobs.py [--runs 15] [--jobs 2] [--hanzi2pinyin build/src/hanzi2pinyin] FILE...

For each FILE the two commands run in turn, --jobs 1 then --jobs N, RUNS times each, output to
/dev/null; each run's wall-clock time and peak resident memory (the maximum resident set size,
from /usr/bin/time) are taken. Alternating the commands spreads the
machine's noise over both; with --quiet, each pair of runs waits (up to a minute) until the
processors have been at least 90% idle for a second, as read from /proc/stat. Prints, per file, the median and range of each and the speed-up of
the medians; the outputs of the two are compared once, byte for byte, first.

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


def run_once(command):
    """Runs the command with its output thrown away; (seconds, peak resident KiB).

    The peak comes from GNU time (%M, as -v reports it): Python's own wait4 would count the
    memory of the Python process forked before the program starts."""
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        process = subprocess.run([GNU_TIME, "-f", "%M", *command], stdout=sink, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
    if process.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))}: exit status {process.returncode}\n{process.stderr}")
    return seconds, int(process.stderr.split()[-1])


def idle_fraction(seconds=1.0):
    """The share of processor time that was idle over the next `seconds`, from /proc/stat."""
    def sample():
        with open("/proc/stat") as stat:
            fields = [int(x) for x in stat.readline().split()[1:]]
        return fields[3] + fields[4], sum(fields[:8])  # idle + iowait; all but guest time
    idle0, total0 = sample()
    time.sleep(seconds)
    idle1, total1 = sample()
    return (idle1 - idle0) / max(1, total1 - total0)


def wait_for_quiet(limit=60.0):
    """Waits until the machine is nearly idle; returns whether it was before `limit` seconds."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if idle_fraction() >= 0.9:
            return True
    return False


def digest(command):
    result = hashlib.sha256()
    with subprocess.Popen(command, stdout=subprocess.PIPE) as process:
        for block in iter(lambda: process.stdout.read(1 << 20), b""):
            result.update(block)
    return result.hexdigest()


def spread(values, unit, scale=1.0):
    values = [v * scale for v in values]
    return f"{statistics.median(values):.{3 if unit == 's' else 1}f} {unit} ({min(values):.{3 if unit == 's' else 1}f}-{max(values):.{3 if unit == 's' else 1}f})"


def compare(program, jobs, files, runs, options, quiet):
    for file in files:
        one = [program, *options, "--jobs", "1", file]
        many = [program, *options, "--jobs", str(jobs), file]
        if digest(one) != digest(many):
            sys.exit(f"{file}: --jobs {jobs} writes other bytes than --jobs 1")
        times = {1: [], jobs: []}
        memory = {1: [], jobs: []}
        busy = 0
        for _ in range(runs):
            if quiet and not wait_for_quiet():
                busy += 1
            for n, command in ((1, one), (jobs, many)):
                seconds, kib = run_once(command)
                times[n].append(seconds)
                memory[n].append(kib)
        size = os.path.getsize(file) / 1e6
        print(f"{file} ({size:.1f} MB){' ' + ' '.join(options) if options else ''}, {runs} runs each"
              + (f" ({busy} pairs on a busy machine)" if quiet else "") + ":")
        for n in (1, jobs):
            print(f"  --jobs {n}: {spread(times[n], 's')}, {size / statistics.median(times[n]):.0f} MB/s, "
                  f"peak {spread(memory[n], 'MiB', 1 / 1024)}")
        print(f"  speed-up of the medians: {statistics.median(times[1]) / statistics.median(times[jobs]):.2f}x")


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
            seconds, kib = run_once([program, "--jobs", str(n), path])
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
    parser.add_argument("--quiet", action="store_true", help="before each pair of runs, wait for an idle machine")
    parser.add_argument("--long-line", type=int, metavar="MB", help="peak memory on one line of MB megabytes")
    args = parser.parse_args()
    if not args.hanzi2pinyin.exists():
        sys.exit(f"{args.hanzi2pinyin} not found: build it first (scripts/test)")
    if not os.path.exists(GNU_TIME):
        sys.exit(f"{GNU_TIME} not found: apt-get install time")
    print(f"{os.cpu_count()} processors; load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    if args.files:
        compare(args.hanzi2pinyin, args.jobs, args.files, args.runs, args.option, args.quiet)
    if args.long_line:
        long_line(args.hanzi2pinyin, args.jobs, args.long_line)
    print(f"load average {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
