#!/usr/bin/env python3
"""Whole programs side by side: hanzi2pinyin (in context, in each style, on two cores, and
--per-character) and @napi-rs/pinyin's phrase segmenter as a Node line filter, on the same files
in the same run.

    bench/compare.py                                  everything, a table at the end
    bench/compare.py --json compare.json              the figures also as JSON (tools/plot_compare.py)
    bench/compare.py --repeat 5 --startup-runs 500

What it measures:
- throughput: each program converts each text file from standard input to /dev/null, whole
  process, wall-clock; MB/s (10^6 bytes of UTF-8 input per second), the median of --repeat runs
  taken in rounds (each program on each file in turn), and the same by CPU time (user + system,
  all threads), which the machine's other work disturbs less. The files: the throughput
  benchmark's text (bench/Corpus.cpp, written as UTF-8 by write_corpus: random characters on a
  steep frequency curve, mixed with ASCII and punctuation) and a text of words (pinyin-database
  phrases drawn by frequency from a fixed seed, in clauses and lines);
- startup: `echo 中 | PROGRAM`, spawn to exit, the median of --startup-runs, beside cat;
- peak memory: the largest resident set (GNU time's %M, the figure /usr/bin/time -v shows) on
  the text files and on one line of --line-mb MB of Chinese characters without a break.

hanzi2pinyin and write_corpus come from the build (scripts/test); the peer from bench/peers,
installed by bench/setup.sh, which runs here first. Python 3 standard library only. The peer is
for comparison only: its output is counted, then thrown away.
"""

import argparse
import itertools
import json
import os
import platform
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import date
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import accuracy  # noqa: E402  (the switch name, the phrase loader, the peers' setup)

ROOT = accuracy.ROOT
SEED = 20261212
GNU_TIME = "/usr/bin/time"


def words_text(db, target_bytes):
    """Sentences of pinyin-database phrases drawn by frequency from a fixed seed: 4-24 words
    a sentence, ended by ，or 。, 1-4 sentences a line."""
    phrases, _ = accuracy.load_phrases(db)
    words = [p for p, _, _ in phrases]
    cumulative = list(itertools.accumulate(max(f, 1) for _, _, f in phrases))
    rng = random.Random(SEED)
    pieces, size = [], 0
    while size < target_bytes:
        line = []
        for _ in range(rng.randint(1, 4)):
            line.append("".join(rng.choices(words, cum_weights=cumulative, k=rng.randint(4, 24))))
            line.append(rng.choice("，，，。"))
        text = "".join(line[:-1]) + "。\n"
        pieces.append(text)
        size += len(text.encode("utf-8"))
    return "".join(pieces)


def one_line(source, target_bytes):
    """The Chinese characters of source, repeated into one line of target_bytes, no break."""
    han = "".join(accuracy.HAN.findall(source.read_text(encoding="utf-8")))
    data = han.encode("utf-8")
    whole, rest = divmod(target_bytes, len(data))
    return data * whole + data[:rest - rest % 3]


def spawn(command, stdin_path, stdout_path):
    """Runs command once with posix_spawn (no copy of this process): (wall-clock seconds, CPU
    seconds of all its threads, exit status)."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, str(stdin_path), os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, str(stdout_path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    started = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    return time.perf_counter() - started, usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status)


def peak_rss(command, stdin_path, stdout_path):
    """The program's largest resident set in KiB, as GNU time reports it (the kernel's ru_maxrss
    of a child of the small time program: a child of this Python would count its memory too)."""
    with tempfile.NamedTemporaryFile("r") as report:
        _, _, status = spawn([GNU_TIME, "-f", "%M", "-o", report.name, *command], stdin_path, stdout_path)
        return int(report.read().split()[-1]) if status == 0 else None


def startup(command, runs, zhong):
    """Median milliseconds of `echo 中 | command`, spawn to exit."""
    times = []
    for _ in range(runs):
        seconds, _, status = spawn(command, zhong, os.devnull)
        if status != 0:
            return None
        times.append(seconds)
    return 1000 * statistics.median(times)


def machine():
    model = ""
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    memory = int(re.search(r"MemTotal:\s+(\d+)", Path("/proc/meminfo").read_text()).group(1)) / (1024 * 1024)
    return f"{os.cpu_count()} cores, {model}, {memory:.1f} GiB usable, {platform.system()} {platform.release()}"


def texts(work, write_corpus, db, words_mb, program):
    """The texts measured, made once in work and kept between runs: [("corpus", path)] and,
    when pinyin-database is installed, ("words", path)."""
    work.mkdir(parents=True, exist_ok=True)
    corpus = work / "corpus.txt"
    if not corpus.exists():
        subprocess.run([str(write_corpus), str(corpus)], check=True)
    files = [("corpus", corpus)]
    if db.exists():
        words = work / f"words-{words_mb:g}mb.txt"
        if not words.exists():
            words.write_text(words_text(db, int(words_mb * 1e6)), encoding="utf-8")
        files.append(("words", words))
    else:
        print(f"{program}: {db} not found (Debian package pinyin-database): no words text", file=sys.stderr)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--hanzi2pinyin", type=Path, default=accuracy.DEFAULT_HANZI2PINYIN)
    parser.add_argument("--write-corpus", type=Path, default=ROOT / "build" / "bench" / "write_corpus")
    parser.add_argument("--db", type=Path, default=accuracy.DEFAULT_DB, help="pinyin-database's main.db (the words text)")
    parser.add_argument("--work", type=Path, default=Path(tempfile.gettempdir()) / "tolvia-compare",
                        help="where the input files are written and kept")
    parser.add_argument("--words-mb", type=float, default=20, help="size of the words text")
    parser.add_argument("--line-mb", type=float, default=100, help="size of the one-line text")
    parser.add_argument("--repeat", type=int, default=3, help="runs per program and file (median)")
    parser.add_argument("--startup-runs", type=int, default=200)
    parser.add_argument("--no-peer", action="store_true", help="leave @napi-rs/pinyin out")
    parser.add_argument("--json", type=Path, help="write the figures here too")
    args = parser.parse_args()

    binary = args.hanzi2pinyin
    for path in (binary, args.write_corpus):
        if not path.exists():
            print(f"compare: {path} not found: build first (scripts/test)", file=sys.stderr)
            return 1
    done = subprocess.run([str(ROOT / "bench" / "setup.sh")])  # GNU time, Node.js, the peer
    if done.returncode != 0 or not Path(GNU_TIME).exists():
        print("compare: bench/setup.sh failed", file=sys.stderr)
        return 1

    files = texts(args.work, args.write_corpus, args.db, args.words_mb, "compare")
    corpus = files[0][1]
    line = args.work / f"line-{args.line_mb:g}mb.txt"
    if not line.exists():
        line.write_bytes(one_line(corpus, int(args.line_mb * 1e6)))

    context = accuracy.has_context_reading(binary)
    programs = []
    if context:
        programs.append(("hanzi2pinyin (in context)", [str(binary.resolve())]))
    programs.append(("hanzi2pinyin --per-character",
                     [str(binary.resolve()), accuracy.PER_CHARACTER] if context else [str(binary.resolve())]))
    help_text = subprocess.run([str(binary), "--help"], capture_output=True, text=True).stdout
    if "--tones" in help_text:  # each style beside the toneless one, read in context
        programs.append(("hanzi2pinyin --tones marks", [str(binary.resolve()), "--tones", "marks"]))
        programs.append(("hanzi2pinyin --tones numbers", [str(binary.resolve()), "--tones", "numbers"]))
        programs.append(("hanzi2pinyin --zhuyin", [str(binary.resolve()), "--zhuyin"]))
    if "--jobs" in help_text:  # the same reading on both cores
        programs.append(("hanzi2pinyin --jobs 2", [str(binary.resolve()), "--jobs", "2"]))
    if not args.no_peer:
        versions, error = accuracy.npm_peers()
        if versions is None:
            print(f"compare: no peer: {error}", file=sys.stderr)
        else:
            programs.append((f"@napi-rs/pinyin {versions.get('@napi-rs/pinyin', '')} (node line filter)",
                             [shutil.which("node"), str(accuracy.PEERS / "peer.js"), "napi-rs"]))
    programs.append(("cat", [shutil.which("cat")]))

    load_at_start = os.getloadavg()[0]
    print(f"machine: {machine()}; load average {load_at_start:.2f} at start")
    for name, path in files + [("line", line)]:
        data = path.read_bytes()
        lines = data.count(b"\n")
        print(f"input {name}: {path} ({len(data):,} bytes of UTF-8, {lines:,} line breaks)")
    if not context:
        print(f"note: {binary} has no {accuracy.PER_CHARACTER}: built before the context reading; "
              "it reads per character by default and is measured as such")
    print()

    results = {"date": date.today().isoformat(), "machine": machine(), "context_reading": context,
               "repeat": args.repeat, "startup_runs": args.startup_runs, "load_average_at_start": load_at_start,
               "files": {}, "programs": {}}
    for name, path in files + [("line", line)]:
        results["files"][name] = {"path": str(path), "bytes": path.stat().st_size}
    output = args.work / "output.txt"
    zhong = args.work / "zhong.txt"
    zhong.write_text("中\n", encoding="utf-8")
    # Rounds: each program on each file in turn, so that what else the machine does falls on
    # all of them alike. The long line is there for memory: it gets one timed run.
    timed = {(name, f): ([], []) for name, _ in programs for f, _ in files + [("line", line)]}
    failed = set()
    for round_number in range(args.repeat):
        for name, command in programs:
            for file_name, path in files + ([("line", line)] if round_number == 0 else []):
                if (name, file_name) in failed:
                    continue
                seconds, cpu, status = spawn(command, path, os.devnull)
                if status != 0:
                    print(f"  {name} on {file_name}: exit status {status}", file=sys.stderr)
                    failed.add((name, file_name))
                    continue
                timed[name, file_name][0].append(seconds)
                timed[name, file_name][1].append(cpu)
    for name, command in programs:
        entry = results["programs"].setdefault(name, {"command": command})
        for file_name, path in files + [("line", line)]:
            times, cpus = timed[name, file_name]
            if (name, file_name) in failed or not times:
                continue
            size = path.stat().st_size
            peak = peak_rss(command, path, output)  # this run's output is kept to count it
            if peak is None:
                print(f"  {name} on {file_name}: failed under {GNU_TIME}", file=sys.stderr)
                continue
            out_size = output.stat().st_size
            entry[file_name] = {"seconds": times, "cpu_seconds": cpus, "median_seconds": statistics.median(times),
                                "mb_per_s": size / 1e6 / statistics.median(times),
                                "mb_per_cpu_s": size / 1e6 / statistics.median(cpus),
                                "peak_rss_kib": peak, "output_bytes": out_size}
            print(f"  {name} on {file_name}: {', '.join(f'{t:.3f}' for t in times)} s "
                  f"(CPU {', '.join(f'{t:.3f}' for t in cpus)} s), {entry[file_name]['mb_per_s']:.1f} MB/s, "
                  f"peak {peak / 1024:.1f} MiB, {out_size:,} bytes out", flush=True)
        entry["startup_ms"] = startup(command, args.startup_runs, zhong)
    output.unlink(missing_ok=True)

    # The table.
    print()
    names = [name for name, _ in programs]
    width = max(len(n) for n in names)
    head = "".join(f"{f'{f} MB/s':>14}" for f, _ in files) + "".join(f"{f'{f} peak MiB':>16}" for f, _ in files)
    head += "".join(f"{f'{f} MB/CPU-s':>16}" for f, _ in files)
    print(f"{'':<{width}}{head}{'line peak MiB':>16}{'startup ms':>12}")
    for name in names:
        entry = results["programs"][name]
        cells = "".join(f"{entry[f]['mb_per_s']:>14.1f}" if f in entry else f"{'-':>14}" for f, _ in files)
        cells += "".join(f"{entry[f]['peak_rss_kib'] / 1024:>16.1f}" if f in entry else f"{'-':>16}" for f, _ in files)
        cells += "".join(f"{entry[f]['mb_per_cpu_s']:>16.1f}" if f in entry else f"{'-':>16}" for f, _ in files)
        cells += f"{entry['line']['peak_rss_kib'] / 1024:>16.1f}" if "line" in entry else f"{'-':>16}"
        start = entry.get("startup_ms")
        cells += f"{start:>12.2f}" if start is not None else f"{'-':>12}"
        print(f"{name:<{width}}{cells}")

    def rate(label, file_name):
        for name in names:
            if name.startswith(label) and file_name in results["programs"][name]:
                return results["programs"][name][file_name]["mb_per_s"]
        return None

    print()
    ratios = {}
    for file_name, _ in files:
        ours, table, peer = rate("hanzi2pinyin (in context)", file_name), rate("hanzi2pinyin --per", file_name), \
            rate("@napi-rs", file_name)
        parts = []
        if ours and peer:
            parts.append(f"context / napi-rs {ours / peer:.1f}x")
        if ours and table:
            parts.append(f"context / per-character {ours / table:.2f}")
        if table and peer:
            parts.append(f"per-character / napi-rs {table / peer:.1f}x")
        for style in ("--tones marks", "--tones numbers", "--zhuyin"):
            styled = rate(f"hanzi2pinyin {style}", file_name)
            if ours and styled:
                parts.append(f"{style} / toneless {styled / ours:.2f}")
        jobs = rate("hanzi2pinyin --jobs 2", file_name)
        if jobs and peer:
            parts.append(f"--jobs 2 / napi-rs {jobs / peer:.1f}x")
        ratios[file_name] = parts
        print(f"{file_name}: {'; '.join(parts) if parts else 'no ratio (a program is missing)'}")
    results["ratios"] = ratios
    results["load_average_at_end"] = os.getloadavg()[0]
    print(f"load average {results['load_average_at_end']:.2f} at the end")
    if args.json:
        args.json.write_text(json.dumps(results, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
        print(f"(figures written to {args.json})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
