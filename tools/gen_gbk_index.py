#!/usr/bin/env python3
"""Generates src/GbkSyllableIndex.cpp: one syllable number for every GBK double-byte code.

Each CJK ideograph of GBK gets one toneless reading from the Unihan database, written as an
entry of the syllable list in src/IMCode.h; every other code gets 0.

    tools/gen_gbk_index.py [--unihan FILE] [--output FILE]   write the table, print a summary
    tools/gen_gbk_index.py --check FILE                      exit 1 if FILE differs, 77 if no data

Python 3 standard library only.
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
DEFAULT_OUTPUT = ROOT / "src" / "GbkSyllableIndex.cpp"
HEADER = ROOT / "src" / "IMCode.h"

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
    """The syllable list from src/IMCode.h, as {text: number}; the header is the one source."""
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


def pick_unihan_order(code_point, unihan, numbers):
    """The first candidate that the list spells wins; fo or gei first means no reading."""
    found = list(candidates(unihan.get(code_point, {})))
    if found and found[0] in NO_SYLLABLE:
        return 0
    for reading in found:
        if reading in numbers:
            return numbers[reading]
    return 0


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


def render(cells, source_note):
    out = [
        "// Generated by tools/gen_gbk_index.py from " + source_note + ". Do not edit.",
        "// One syllable number per GBK code: row = lead byte 0x81..0xFE, column = trail 0x40..0xFE.",
        '#include "IMCode.h"',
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
    # GB2312's first level is ordered by pinyin (u-umlaut sorting as u, after it on a tie), so
    # the cells that keep that order form its longest non-decreasing run; the rest read otherwise.
    level1 = [(lead, trail) for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
              if (lead, trail) <= (0xD7, 0xF9) and cells[(lead, trail)]]
    keys = [(names[cells[key]].replace("v", "u"), names[cells[key]]) for key in level1]
    tails = []
    for k in keys:
        i = bisect.bisect_right(tails, k)
        tails[i:i + 1] = [k]
    lines.append(f"GB2312 level-1 characters off their place in the pinyin order: {len(keys) - len(tails)}")
    lines.append(f"cells pinned against the data: {len(pinned)}")
    for code, was, now in pinned:
        lines.append(f"  {code:04X} {bytes((code >> 8, code & 0xFF)).decode('gbk')}:"
                     f" {names.get(was, '-')} ({was}) -> {names.get(now, '-')} ({now})")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan", type=Path, default=DEFAULT_UNIHAN)
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--check", type=Path, metavar="FILE", help="compare FILE with a fresh table")
    args = parser.parse_args()

    if not args.unihan.exists():
        print(f"gen_gbk_index: no Unihan data at {args.unihan} (Debian package unicode-data)", file=sys.stderr)
        return 77 if args.check else 1

    numbers = read_syllables()
    names = {number: word for word, number in numbers.items()}
    unihan = load_unihan(args.unihan)
    cells, ideographs, pinned = build(unihan, numbers, pick_unihan_order)
    text = render(cells, f"Unihan_Readings.txt (Unicode {unihan_version(args.unihan)})")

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
