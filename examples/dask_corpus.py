#!/usr/bin/env python3
"""Converts a folder of UTF-8 text files into pinyin files of the same names, with Dask.

    examples/dask_corpus.py IN_DIR OUT_DIR [--scheduler ADDRESS] [--workers N] [options]

Every file under IN_DIR (subfolders too) becomes the file of the same relative name under
OUT_DIR, holding exactly what `hanzi2pinyin [options] FILE` writes: one line of pinyin per
line. Each file is one task of a dask.bag; a worker streams it through
tolvia_pinyin.Converter.convert_file, so a file of any size takes a few hundred KiB of a
worker's memory. The Converter itself travels to the workers, pickled in the task graph.

Without --scheduler the files are converted on a local cluster of --workers processes (2 by
default), one thread each. With --scheduler tcp://HOST:8786 they are converted on that cluster;
its workers need tolvia_pinyin installed (pip install ., or the Debian package
python3-tolvia-pinyin) and must see IN_DIR and OUT_DIR under the same paths (a shared file
system), since each worker opens the files itself.

Options: --style toneless|initials|tone_marks|tone_numbers|zhuyin, --per-character, --sandhi,
--keep-symbols, --question-marks, --max-length N (as hanzi2pinyin's).
"""

import argparse
import os
import pathlib
import sys
import time

import dask.bag
import distributed

import tolvia_pinyin


def convert_one(pair, converter):
    """Runs on a worker: converts one file; returns its size in bytes and the worker's pid."""
    src, dst = pair
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    converter.convert_file(src, dst)
    return os.path.getsize(src), os.getpid()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("in_dir", type=pathlib.Path, help="folder of UTF-8 text files")
    parser.add_argument("out_dir", type=pathlib.Path, help="folder for the pinyin files (made if missing)")
    parser.add_argument("--scheduler", metavar="ADDRESS", help="a running Dask scheduler, e.g. tcp://10.0.0.5:8786")
    parser.add_argument("--workers", type=int, default=2, help="worker processes of the local cluster (default 2)")
    parser.add_argument("--style", default="toneless",
                        choices=["toneless", "initials", "tone_marks", "tone_numbers", "zhuyin"])
    parser.add_argument("--per-character", action="store_true")
    parser.add_argument("--sandhi", action="store_true")
    parser.add_argument("--keep-symbols", action="store_true")
    parser.add_argument("--question-marks", action="store_true")
    parser.add_argument("--max-length", type=int)
    args = parser.parse_args(argv)

    converter = tolvia_pinyin.Converter(style=args.style, per_character=args.per_character, sandhi=args.sandhi,
                                        keep_symbols=args.keep_symbols, question_marks=args.question_marks,
                                        max_length=args.max_length)
    in_dir = args.in_dir.resolve()
    out_dir = args.out_dir.resolve()
    if not in_dir.is_dir():
        parser.error(f"{in_dir} is not a folder")
    pairs = [(str(src), str(out_dir / src.relative_to(in_dir))) for src in sorted(in_dir.rglob("*")) if src.is_file()]
    if not pairs:
        print(f"dask_corpus: no files under {in_dir}", file=sys.stderr)
        return 0
    out_dir.mkdir(parents=True, exist_ok=True)

    if args.scheduler:
        client = distributed.Client(args.scheduler)
        cluster = None
    else:
        # Local only: the scheduler listens on the loopback address, no dashboard.
        cluster = distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                           host="127.0.0.1", dashboard_address=None)
        client = distributed.Client(cluster)
    try:
        workers = len(client.scheduler_info()["workers"])
        start = time.perf_counter()
        bag = dask.bag.from_sequence(pairs, npartitions=len(pairs))
        results = bag.map(convert_one, converter=converter).compute()
        seconds = time.perf_counter() - start
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    size = sum(r[0] for r in results)
    print(f"dask_corpus: {len(pairs)} files, {size / 1e6:.1f} MB in {seconds:.2f} s ({size / 1e6 / seconds:.1f} MB/s) "
          f"on {workers} workers; {len({r[1] for r in results})} processes did the work")
    return 0


if __name__ == "__main__":
    sys.exit(main())
