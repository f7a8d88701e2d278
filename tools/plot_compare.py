#!/usr/bin/env python3
"""Draws bench/compare.py's JSON output as a PNG: throughput of each program on each text file
(MB/s, log scale) and its peak memory (MiB, log scale).

    bench/compare.py --json compare.json
    tools/plot_compare.py compare.json docs/compare.png

Standard library only: the PNG writer and bitmap font of plot_throughput.py.
"""

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from plot_throughput import CHAR_H, CHAR_W, Canvas  # noqa: E402

COLORS = [(60, 110, 190), (120, 170, 90), (200, 140, 60), (150, 150, 150)]
BAR_H, BAR_GAP, GROUP_GAP, PLOT_W = 18, 4, 16, 560


def short(name):
    """Labels the 5x7 font can draw."""
    name = name.replace("@napi-rs/pinyin", "NAPI-RS PINYIN").replace("(node line filter)", "NODE")
    name = name.replace("(in context)", "IN CONTEXT").replace("--per-character", "PER CHARACTER")
    return name.replace("(", "").replace(")", "")


def chart(canvas, top, label_w, title, groups, series, unit):
    """Draws one log-scale bar chart at top; groups: [(label, {series: value})]. Returns its bottom."""
    canvas.text(20, top, title)
    top += CHAR_H + 14
    values = [v for _, row in groups for v in row.values() if v]
    lo = 10 ** math.floor(math.log10(min(values)))
    hi = 10 ** math.ceil(math.log10(max(values)))
    span = math.log10(hi) - math.log10(lo)

    def x_of(value):
        return label_w + int(PLOT_W * (math.log10(value) - math.log10(lo)) / span)

    height = sum(len(series) * (BAR_H + BAR_GAP) + GROUP_GAP for _ in groups)
    decade = lo
    while decade <= hi * 1.0001:
        x = x_of(decade)
        canvas.rect(x, top - 4, x + 1, top + height, (210, 210, 210))
        text = "%g" % decade
        canvas.text(x - len(text) * CHAR_W // 2, top + height + 6, text, (90, 90, 90))
        decade *= 10
    y = top
    for label, row in groups:
        canvas.text(label_w - 16 - len(label) * CHAR_W, y + (len(series) * (BAR_H + BAR_GAP) - CHAR_H) // 2, label)
        for i, name in enumerate(series):
            value = row.get(name)
            if value:
                canvas.rect(label_w, y, max(label_w + 2, x_of(value)), y + BAR_H, COLORS[i % len(COLORS)])
                figure = ("%.1f" % value if value < 100 else "%.0f" % value) + " " + unit
                canvas.text(x_of(value) + 8, y + (BAR_H - CHAR_H) // 2 + 2, figure)
            y += BAR_H + BAR_GAP
        y += GROUP_GAP
    return top + height + CHAR_H + 16


def legend(canvas, x, y, names):
    for i, name in enumerate(names):
        canvas.rect(x, y, x + 14, y + 14, COLORS[i % len(COLORS)])
        canvas.text(x + 22, y, name)
        y += CHAR_H + 8
    return y


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_compare.py COMPARE.json OUT.png")
    report = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    programs = report["programs"]
    files = [f for f in report["files"] if f != "line"]
    sizes = {f: report["files"][f]["bytes"] / 1e6 for f in report["files"]}
    speed = [(short(name), {f: entry[f]["mb_per_s"] for f in files if f in entry}) for name, entry in programs.items()]
    memory = [(short(name), {f: entry[f]["peak_rss_kib"] / 1024 for f in files + ["line"] if f in entry})
              for name, entry in programs.items()]
    label_w = max(len(label) for label, _ in speed) * CHAR_W + 40
    rows = len(programs) * (len(files) + 1)
    height = 2 * (rows * (BAR_H + BAR_GAP) + len(programs) * GROUP_GAP) + 300
    canvas = Canvas(label_w + PLOT_W + 200, height)
    y = chart(canvas, 20, label_w, f"WHOLE PROCESS, MB/S OF UTF-8 INPUT, MEDIAN OF {report['repeat']}, LOG SCALE",
              speed, files, "")
    y = legend(canvas, label_w, y, [f"{f} text, {sizes[f]:.1f} MB" for f in files]) + 20
    y = chart(canvas, y, label_w, "PEAK MEMORY, MIB, LOG SCALE", memory, files + ["line"], "")
    y = legend(canvas, label_w, y, [f"{f} text" for f in files] + [f"one line of {sizes['line']:.0f} MB, no break"])
    # The canvas was made tall enough for any chart; the picture ends below the last legend.
    cropped = Canvas(canvas.width, y + 12)
    cropped.pixels = canvas.pixels[: canvas.width * cropped.height * 3]
    Path(sys.argv[2]).write_bytes(cropped.png())


if __name__ == "__main__":
    main()
