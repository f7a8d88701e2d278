#!/usr/bin/env python3
"""Draws the throughput benchmark's JSON output as a PNG bar chart, log scale.

    tools/plot_throughput.py throughput.json docs/throughput.png

Takes each benchmark's median when the run was repeated, else its one run, and plots
bytes_per_second (GBK text) in MB/s. Standard library only: a small PNG writer and a 5x7
bitmap font (capital letters, digits, a few signs) drawn here.
"""

import json
import math
import struct
import sys
import zlib

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    " ": ["00000"] * 7,
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    "/": ["00001", "00001", "00010", "00100", "01000", "10000", "10000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "_": ["00000", "00000", "00000", "00000", "00000", "00000", "11111"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "%": ["11000", "11001", "00010", "00100", "01000", "10011", "00011"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    ">": ["01000", "00100", "00010", "00001", "00010", "00100", "01000"],
}

SCALE = 2  # pixels per font dot
CHAR_W, CHAR_H = 6 * SCALE, 8 * SCALE


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(b"\xff" * (width * height * 3))

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.height, y1)):
            row = y * self.width * 3
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[row + 3 * x : row + 3 * x + 3] = bytes(color)

    def text(self, x, y, s, color=(0, 0, 0)):
        for ch in s.upper():
            glyph = FONT.get(ch, FONT[" "])
            for gy, line in enumerate(glyph):
                for gx, dot in enumerate(line):
                    if dot == "1":
                        self.rect(x + gx * SCALE, y + gy * SCALE, x + (gx + 1) * SCALE, y + (gy + 1) * SCALE, color)
            x += CHAR_W

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 3 : (y + 1) * self.width * 3]) for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def rates(report):
    """Name -> bytes per second: the median of repeated runs, else the single run."""
    found, medians = {}, {}
    for b in report.get("benchmarks", []):
        if "bytes_per_second" not in b or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"]).replace("/real_time", "")
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = b["bytes_per_second"]
        else:
            found[name] = b["bytes_per_second"]
    found.update(medians)
    return found, bool(medians)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_throughput.py BENCHMARK.json OUT.png")
    with open(sys.argv[1], encoding="utf-8") as f:
        report = json.load(f)
    data, median = rates(report)
    if not data:
        sys.exit("plot_throughput.py: no benchmark with bytes_per_second in " + sys.argv[1])
    bars = sorted(data.items(), key=lambda item: -item[1])
    label_w = max(len(name) for name, _ in bars) * CHAR_W + 30
    plot_w, bar_h, gap, top = 620, 28, 14, 70
    width = label_w + plot_w + 170
    height = top + len(bars) * (bar_h + gap) + 50
    canvas = Canvas(width, height)
    title = "THROUGHPUT, MB/S OF GBK TEXT, LOG SCALE" + (" (MEDIANS)" if median else "")
    canvas.text(20, 20, title)
    mb = {name: rate / 1e6 for name, rate in bars}
    lo = 10 ** math.floor(math.log10(min(mb.values())))
    hi = 10 ** math.ceil(math.log10(max(mb.values())))
    span = math.log10(hi) - math.log10(lo)

    def x_of(value):
        return label_w + int(plot_w * (math.log10(value) - math.log10(lo)) / span)

    decade = lo
    while decade <= hi * 1.0001:
        x = x_of(decade)
        canvas.rect(x, top - 10, x + 1, height - 40, (200, 200, 200))
        label = ("%g" % decade) if decade < 1e5 else "1E%d" % round(math.log10(decade))
        canvas.text(x - len(label) * CHAR_W // 2, height - 34, label, (90, 90, 90))
        decade *= 10
    colors = {"memcpy": (150, 150, 150), "ICU_Han-Latin": (200, 90, 70), "HanziToPinyinInContext": (90, 160, 80),
              "HanziToPinyinInContext_lines": (90, 160, 80)}
    for i, (name, _) in enumerate(bars):
        y = top + i * (bar_h + gap)
        canvas.text(label_w - 20 - len(name) * CHAR_W, y + (bar_h - CHAR_H) // 2 + 2, name)
        canvas.rect(label_w, y, max(label_w + 2, x_of(mb[name])), y + bar_h, colors.get(name, (60, 110, 190)))
        value = "%.2f" % mb[name] if mb[name] < 10 else "%.0f" % mb[name]
        canvas.text(x_of(mb[name]) + 10, y + (bar_h - CHAR_H) // 2 + 2, value)
    with open(sys.argv[2], "wb") as f:
        f.write(canvas.png())


if __name__ == "__main__":
    main()
