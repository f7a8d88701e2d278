#!/usr/bin/env python3
"""Generates src/core/GbkSyllableIndex.cpp: one syllable number for every GBK double-byte code.

Each CJK ideograph of GBK gets one toneless reading, written as an entry of the syllable list in
src/core/IMCodeTables.h; every other code gets 0. A rule names the sources asked for a character's reading,
in order, joined by "+"; the Unihan field order is always the last resort:

    unihan    Unihan fields kMandarin, kHanyuPinlu, kTGHZ2013, kXHC1983, kHanyuPinyin, in that order
    pinlu     kHanyuPinlu's most frequent reading (a count from a corpus of modern texts)
    gb2312    the syllable that the place of a GB2312 first-level character (B0A1..D7F9, sorted by
              pinyin) gives it; other characters have none
    gopinyin  the first reading of go-pinyin's curated pinyin_dict.go (Debian package
              golang-github-mozillazg-go-pinyin-dev, MIT licence), read here only

    tools/gen_gbk_index.py [--rule RULE] [--output FILE]   write the table, print a summary
    tools/gen_gbk_index.py [--rule RULE] --check FILE      exit 1 if FILE differs, 77 if no data

The default rule is the one the committed table is made with; bench/accuracy.py measures the
rules. Python 3 standard library only.
"""

import argparse
import bisect
import bz2
import re
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_UNIHAN = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
DEFAULT_GOPINYIN = Path("/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go")
DEFAULT_OUTPUT = ROOT / "src" / "core" / "GbkSyllableIndex.cpp"
HEADER = ROOT / "src" / "core" / "IMCodeTables.h"

ROWS = range(0x81, 0xFF)      # lead bytes
COLUMNS = range(0x40, 0xFF)   # trail bytes, 0x7F included
NEVER_USED = {165, 394, 401, 402, 403}  # lia, the empty entry, jv, qv, xv
NO_SYLLABLE = {"fo", "gei"}             # readings the list cannot spell

# Cells whose value is fixed whatever the data says (lead, trail): syllable number.
PINNED = {
    0x8140: 354,  # 丂 yu
    0xB0A1: 1,    # 啊 a
    0xBABA: 107,  # 汉 han
    0xD7D6: 386,  # 字 zi
    0xD7AA: 381,  # 转 zhuan
    0xC6B4: 236,  # 拼 pin
    0xD2F4: 349,  # 音 yin
    0xD6D0: 376,  # 中 zhong
    0xCEC4: 326,  # 文 wen
    0xCED2: 328,  # 我 wo
    0xB0AE: 2,    # 爱 ai
    0xB1B1: 11,   # 北 bei
    0xBEA9: 131,  # 京 jing
    0xCCEC: 310,  # 天 tian
    0xB0B2: 3,    # 安 an
    0xC3C5: 187,  # 门 men
    0xB9FA: 104,  # 国 guo
    0xBBFA: 92,   # 机 ji
    0xC7C5: 127,  # 桥 qiao
    0xD0D0: 108,  # 行 hang
    0xB3A4: 370,  # 长 zhang
    0xC1CB: 161,  # 了 le
    0xC2C0: 404,  # 吕 lv
    0xC5AE: 405,  # 女 nv
    0xDAC0: 395,  # 诶 ei
    0x8760: 396,  # 嘸 m
    0x8648: 397,  # 咹 n
    0xE0C7: 398,  # 嗲 dia
    0xE1AF: 399,  # 岑 cen
    0xF1F1: 400,  # 耨 nou
    0xB7F0: 0,    # 佛 (fo)
    0xB8F8: 0,    # 给 (gei)
    0xFD9B: 356,  # 龥 yue
    0xF7D4: 0,    # 髟
    0xC1A9: 167,  # 俩 liang, so that no cell needs lia
}

# Unihan fields in the order they are asked for a reading.
FIELDS = ("kMandarin", "kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin")
TONE_MARKS = {"\u0300", "\u0301", "\u0302", "\u0304", "\u030c"}  # grave, acute, circumflex, macron, caron


def read_syllables():
    """The syllable list from src/core/IMCodeTables.h, as {text: number}; the header is the one source."""
    text = HEADER.read_text(encoding="utf-8")
    body = text[text.index("PinyinSyllables[SyllableCount] = {"):]
    body = body[: body.index("};")]
    entries = []
    for length, chars in re.findall(r"\{(\d+), (\"[a-z]*\"|\{[^}]*\})\}", body):
        word = chars.strip('"') if chars.startswith('"') else "".join(re.findall(r"'([a-z])'", chars))
        assert len(word) == int(length), (length, chars)
        entries.append(word)
    assert len(entries) == 405, len(entries)
    numbers = {}
    for number, word in enumerate(entries, start=1):
        if number not in NEVER_USED:
            assert word not in numbers, word
            numbers[word] = number
    return numbers


def toneless(reading):
    """'lǜ' -> 'lv', 'lüè' -> 'lue', 'nǚ' -> 'nv', 'ê̄' -> 'e'; u-umlaut after j, q, x, y is plain u."""
    decomposed = unicodedata.normalize("NFD", reading.strip().lower())
    plain = "".join(c for c in decomposed if c not in TONE_MARKS)
    plain = unicodedata.normalize("NFC", plain)
    plain = re.sub(r"([jqxy])ü", r"\1u", plain)
    plain = plain.replace("üe", "ue").replace("ü", "v")
    return plain


def load_unihan(path):
    """{code point: {field: [readings in the field's own order]}} for the fields in FIELDS."""
    readings = {}
    opener = bz2.open if str(path).endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field not in FIELDS:
                continue
            readings.setdefault(int(code[2:], 16), {})[field] = parse_field(field, value)
    return readings


def parse_field(field, value):
    if field == "kMandarin":
        return value.split()  # zh-CN value first
    if field == "kHanyuPinlu":
        counted = [re.fullmatch(r"(.+)\((\d+)\)", item).groups() for item in value.split()]
        counted.sort(key=lambda pair: -int(pair[1]))  # stable: ties keep their order
        return [reading for reading, _ in counted]
    # kTGHZ2013, kXHC1983, kHanyuPinyin: "location[,location]:reading[,reading]" items
    result = []
    for item in value.split():
        result.extend(item.split(":", 1)[1].split(","))
    return result


def candidates(fields):
    for field in FIELDS:
        for reading in fields.get(field, ()):
            yield toneless(reading)


def load_gopinyin(path):
    """{code point: [readings in the file's order]} from go-pinyin's pinyin_dict.go."""
    text = path.read_text(encoding="utf-8")
    entries = re.findall(r'0x([0-9A-Fa-f]+): "([^"]*)"', text)
    if not entries:
        raise ValueError(f"{path}: no entries of the form 0xXXXX: \"reading,...\"")
    return {int(code, 16): [toneless(reading) for reading in value.split(",")] for code, value in entries}


def gopinyin_version(path):
    """go-pinyin's version, from the pinyin.go that sits beside its pinyin_dict.go."""
    source = path.parent / "pinyin.go"
    match = re.search(r'Version\s*=\s*"([^"]+)"', source.read_text(encoding="utf-8")) if source.exists() else None
    return match.group(1) if match else "unknown"


def settle(readings, numbers):
    """The number of the first reading that the list spells, 0 when the first is fo or gei,
    None when the list spells none of them."""
    readings = list(readings)
    if readings and readings[0] in NO_SYLLABLE:
        return 0
    for reading in readings:
        if reading in numbers:
            return numbers[reading]
    return None


def pick_unihan_order(code_point, unihan, numbers):
    """The first candidate that the list spells wins; fo or gei first means no reading."""
    number = settle(candidates(unihan.get(code_point, {})), numbers)
    return number or 0


def gb2312_level1_codes():
    """GB2312's first level, B0A1..D7F9, in code order (which is pinyin order)."""
    return [(lead, trail) for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
            if (lead, trail) <= (0xD7, 0xF9)]


def order_key(word):
    """Where a syllable sorts in GB2312's first level: u-umlaut as u, after it on a tie."""
    return (word.replace("v", "u"), word)


def in_order_run(keys):
    """Indexes of a longest non-decreasing subsequence of keys (None entries never take part)."""
    tails, tail_index, previous = [], [], [None] * len(keys)
    for i, key in enumerate(keys):
        if key is None:
            continue
        at = bisect.bisect_right(tails, key)
        previous[i] = tail_index[at - 1] if at else None
        tails[at:at + 1] = [key]
        tail_index[at:at + 1] = [i]
    run, i = [], tail_index[-1] if tail_index else None
    while i is not None:
        run.append(i)
        i = previous[i]
    return run[::-1]


def gb2312_implied(unihan, numbers):
    """{code point: syllable number} that the pinyin order of GB2312's first level gives.

    The characters whose Unihan reading keeps the order (a longest in-order run) are anchors and
    read as Unihan says. A character between two anchors of the same syllable takes that
    syllable; one between two syllables takes the first of its Unihan readings that lies between
    them, and has no implied reading when none does."""
    names = {number: word for word, number in numbers.items()}
    chars = [bytes(code).decode("gbk") for code in gb2312_level1_codes()]
    picked = [pick_unihan_order(ord(char), unihan, numbers) for char in chars]
    keys = [order_key(names[number]) if number else None for number in picked]
    anchors = in_order_run(keys)
    implied = {}
    for left, right in zip([None] + anchors, anchors + [None]):
        if right is not None:
            implied[ord(chars[right])] = picked[right]
        low = keys[left] if left is not None else (("",) * 2)
        high = keys[right] if right is not None else (("~",) * 2)
        start = left + 1 if left is not None else 0
        stop = right if right is not None else len(chars)
        for i in range(start, stop):
            if low == high:
                implied[ord(chars[i])] = picked[left]
                continue
            for reading in candidates(unihan.get(ord(chars[i]), {})):
                if reading in numbers and low <= order_key(reading) <= high:
                    implied[ord(chars[i])] = numbers[reading]
                    break
    return implied


SOURCES = ("unihan", "pinlu", "gb2312", "gopinyin")
DEFAULT_RULE = "gopinyin"  # measured best by bench/accuracy.py (docs/benchmarks.md)


def parse_rule(rule):
    names = rule.split("+")
    for name in names:
        if name not in SOURCES:
            raise argparse.ArgumentTypeError(f"unknown source {name!r} in rule {rule!r}; sources: {', '.join(SOURCES)}")
    if len(set(names)) != len(names):
        raise argparse.ArgumentTypeError(f"rule {rule!r} names a source twice")
    return names


def make_pick(rule, unihan, numbers, gopinyin=None):
    """pick(code point, unihan, numbers) -> syllable number for a rule such as "gopinyin+pinlu"."""
    sources = parse_rule(rule)
    implied = gb2312_implied(unihan, numbers) if "gb2312" in sources else {}
    if "gopinyin" in sources and gopinyin is None:
        raise ValueError("rule needs go-pinyin's pinyin_dict.go")

    def readings(source, code_point):
        if source == "unihan":
            return list(candidates(unihan.get(code_point, {})))
        if source == "pinlu":
            return [toneless(reading) for reading in unihan.get(code_point, {}).get("kHanyuPinlu", ())]
        if source == "gopinyin":
            return gopinyin.get(code_point, [])
        return []

    def pick(code_point, unihan, numbers):
        for source in sources + ["unihan"]:
            if source == "gb2312":
                number = implied.get(code_point)
            else:
                number = settle(readings(source, code_point), numbers)
            if number is not None:
                return number
        return 0

    return pick


def is_ideograph(char):
    return unicodedata.name(char, "").startswith(("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH"))


def must_be_zero(lead, trail):
    return 0xA1 <= lead <= 0xA9 or trail == 0x7F or lead == 0xFE


def decode(lead, trail):
    try:
        return bytes((lead, trail)).decode("gbk")
    except UnicodeDecodeError:
        return None  # unassigned or user-defined


def build(unihan, numbers, pick):
    cells = {}
    ideographs = set()
    for lead in ROWS:
        for trail in COLUMNS:
            char = None if must_be_zero(lead, trail) else decode(lead, trail)
            value = 0
            if char is not None and len(char) == 1 and is_ideograph(char):
                ideographs.add((lead, trail))
                value = pick(ord(char), unihan, numbers)
            cells[(lead, trail)] = value
    pinned = []
    for code, value in sorted(PINNED.items()):
        key = (code >> 8, code & 0xFF)
        if cells[key] != value:
            pinned.append((code, cells[key], value))
            cells[key] = value
    return cells, ideographs, pinned


# Every rule falls back on Unihan, whose licence text is too long for the table.
UNIHAN_NOTICE = """\
Readings from the Unicode Han Database (Unihan): Copyright © 1991-2022 Unicode, Inc. Unicode
licence (Data Files and Software), text in LICENSES/Unicode-data.txt."""

# The table carries readings taken from go-pinyin's data, so it carries that data's licence.
GOPINYIN_NOTICE = """\
Readings taken from go-pinyin's pinyin_dict.go: Copyright (c) 2016 mozillazg, 闲耘. MIT licence:

Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
associated documentation files (the "Software"), to deal in the Software without restriction,
including without limitation the rights to use, copy, modify, merge, publish, distribute,
sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all copies or
substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT
NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES
OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN
CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE."""


def render(cells, source_note, notice=None):
    out = [
        "// Generated by tools/gen_gbk_index.py from " + source_note + ". Do not edit.",
        "// One syllable number per GBK code: row = lead byte 0x81..0xFE, column = trail 0x40..0xFE.",
        "//",
    ] + [("// " + line).rstrip() for line in UNIHAN_NOTICE.split("\n")]
    if notice:
        out += ["//"] + [("// " + line).rstrip() for line in notice.split("\n")]
    out += [
        '#include "IMCodeTables.h"',
        "",
        "namespace IMCode {",
        "",
        "const std::uint16_t GbkSyllableIndex[GbkIndexRows * GbkIndexColumns] = {",
    ]
    for lead in ROWS:
        out.append(f"    // {lead:02X}40..{lead:02X}FE")
        row = [cells[(lead, trail)] for trail in COLUMNS]
        for start in range(0, len(row), 16):
            out.append("    " + " ".join(f"{value},"for value in row[start:start + 16]))
    out += ["};", "", "}  // namespace IMCode", ""]
    return "\n".join(out)


def unihan_version(path):
    opener = bz2.open if str(path).endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("# Unicode version:"):
                return line.split(":", 1)[1].strip()
            if not line.startswith("#"):
                break
    return "unknown"


def summary(cells, ideographs, pinned, names):
    def nonzero(region):
        return sum(1 for key, value in cells.items() if value and region(*key))

    gbk2 = lambda lead, trail: 0xB0 <= lead <= 0xF7 and trail >= 0xA1
    gbk3 = lambda lead, trail: 0x81 <= lead <= 0xA0
    gbk4 = lambda lead, trail: 0xAA <= lead <= 0xFE and trail <= 0xA0
    total = sum(1 for value in cells.values() if value)
    lines = [
        f"non-zero cells: {total} (GBK/2 {nonzero(gbk2)}, GBK/3 {nonzero(gbk3)}, GBK/4 {nonzero(gbk4)})",
        f"ideographs left 0: {sum(1 for key in ideographs if not cells[key])}"
        f" (GBK/2 {sum(1 for key in ideographs if not cells[key] and gbk2(*key))},"
        f" GBK/3 {sum(1 for key in ideographs if not cells[key] and gbk3(*key))},"
        f" GBK/4 {sum(1 for key in ideographs if not cells[key] and gbk4(*key))})",
    ]
    # GB2312's first level is ordered by pinyin, so the cells that keep that order form its
    # longest non-decreasing run; the rest read otherwise.
    level1 = [key for key in gb2312_level1_codes() if cells[key]]
    keys = [order_key(names[cells[key]]) for key in level1]
    lines.append(f"GB2312 level-1 characters off their place in the pinyin order: {len(keys) - len(in_order_run(keys))}")
    lines.append(f"cells pinned against the data: {len(pinned)}")
    for code, was, now in pinned:
        lines.append(f"  {code:04X} {bytes((code >> 8, code & 0xFF)).decode('gbk')}:"
                     f" {names.get(was, '-')} ({was}) -> {names.get(now, '-')} ({now})")
    return "\n".join(lines)


class MissingData(Exception):
    """A data file that the rule needs is not installed."""


def generate(rule=DEFAULT_RULE, unihan_path=DEFAULT_UNIHAN, gopinyin_path=DEFAULT_GOPINYIN):
    """(cells, ideographs, pinned, names, source note) for a rule; raises MissingData."""
    sources = parse_rule(rule)
    if not unihan_path.exists():
        raise MissingData(f"no Unihan data at {unihan_path} (Debian package unicode-data)")
    if "gopinyin" in sources and not gopinyin_path.exists():
        raise MissingData(f"rule {rule} needs {gopinyin_path} (Debian package golang-github-mozillazg-go-pinyin-dev)")
    numbers = read_syllables()
    names = {number: word for word, number in numbers.items()}
    unihan = load_unihan(unihan_path)
    note = f"Unihan_Readings.txt (Unicode {unihan_version(unihan_path)})"
    gopinyin = None
    if "gopinyin" in sources:
        gopinyin = load_gopinyin(gopinyin_path)
        note += f" and go-pinyin {gopinyin_version(gopinyin_path)} pinyin_dict.go"
    cells, ideographs, pinned = build(unihan, numbers, make_pick(rule, unihan, numbers, gopinyin))
    return cells, ideographs, pinned, names, f"{note}, rule {rule}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rule", type=str, default=DEFAULT_RULE,
                        help=f"sources joined by '+', from {', '.join(SOURCES)} (default {DEFAULT_RULE})")
    parser.add_argument("--unihan", type=Path, default=DEFAULT_UNIHAN)
    parser.add_argument("--gopinyin", type=Path, default=DEFAULT_GOPINYIN, help="go-pinyin's pinyin_dict.go")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--check", type=Path, metavar="FILE", help="compare FILE with a fresh table")
    args = parser.parse_args()
    try:
        parse_rule(args.rule)
    except argparse.ArgumentTypeError as error:
        parser.error(str(error))

    try:
        cells, ideographs, pinned, names, note = generate(args.rule, args.unihan, args.gopinyin)
    except MissingData as missing:
        print(f"gen_gbk_index: {missing}", file=sys.stderr)
        return 77 if args.check else 1
    except (OSError, ValueError) as error:
        print(f"gen_gbk_index: {error}", file=sys.stderr)
        return 1
    text = render(cells, note, GOPINYIN_NOTICE if "gopinyin" in parse_rule(args.rule) else None)

    if args.check:
        if args.check.read_text(encoding="utf-8") != text:
            print(f"gen_gbk_index: {args.check} differs from what the generator makes; rerun it", file=sys.stderr)
            return 1
        return 0
    args.output.write_text(text, encoding="utf-8")
    print(summary(cells, ideographs, pinned, names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
