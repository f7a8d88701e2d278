#!/usr/bin/env python3
"""Generates src/core/SyllableList.h: the one list of syllables with their tones that every
reading of the library chooses from and every output style writes.

A syllable is a toneless spelling (lower-case ASCII, u-umlaut as v: lv, nv; lue, nue) and a tone:
1 to 4, 5 for the neutral tone, 0 where the tone is not known. Its number is its place in the
list, counted from 1; 0 stands for "no reading". The list holds every spelling that a reading of
the sources below has, each with all five tones (the changes of tone in reading aloud may give a
syllable a tone that no source lists), and the toneless syllables of the fixed table
(src/core/IMCodeTables.h) with tone 0, since that table has no tones. FixedTableSyllable maps each
of the fixed table's syllable numbers to the list.

Sources (read here only; the build needs none of them):
  @pinyin-pro/data  json/complete.json (npm, ISC licence; scripts/setup installs it)
  go-pinyin         pinyin_dict.go (Debian golang-github-mozillazg-go-pinyin-dev, MIT licence)
  Unihan            Unihan_Readings.txt (Debian unicode-data, Unicode licence)

    tools/gen_syllables.py              rewrite the committed file, print a summary
    tools/gen_syllables.py --check F    exit 1 if F differs, 77 if a source is missing
"""

import argparse
import json
import re
import sys
import unicodedata
from pathlib import Path

import gen_gbk_index as gen

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_DATA = ROOT / "tools" / "data" / "node_modules" / "@pinyin-pro" / "data"
DEFAULT_OUTPUT = ROOT / "src" / "core" / "SyllableList.h"

TONE_OF_MARK = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}  # macron, acute, caron, grave
NEUTRAL = 5
MAX_SPELLING = 6  # zhuang, chuang, shuang

# The fixed table's entries that no cell uses and that no reading spells: the empty entry and the
# v spellings of ju, qu, xu. They map to "no reading" and to the usual spelling.
FIXED_UNUSED_SPELLING = {"": None, "jv": "ju", "qv": "qu", "xv": "xu"}


class MissingData(Exception):
    """A source that the generator needs is not installed."""


def parse(reading):
    """'lǜ' -> ('lv', 4), 'de' -> ('de', 5), 'Zhōng' -> ('zhong', 1), 'ê̄' -> ('e', 1)."""
    decomposed = unicodedata.normalize("NFD", reading.strip().lower())
    tones = [TONE_OF_MARK[c] for c in decomposed if c in TONE_OF_MARK]
    if len(tones) > 1:
        raise ValueError(f"reading {reading!r} has more than one tone mark")
    spelling = gen.toneless(reading)
    if not re.fullmatch(r"[a-z]{1,%d}" % MAX_SPELLING, spelling):
        raise ValueError(f"reading {reading!r} spells {spelling!r}, not a syllable")
    return spelling, tones[0] if tones else NEUTRAL


def data_readings(data):
    """Every syllable of @pinyin-pro/data's entries, with the package's version."""
    complete, package = data / "json" / "complete.json", data / "package.json"
    if not complete.exists():
        raise MissingData(f"no {complete} (npm package @pinyin-pro/data; scripts/setup installs it)")
    version = json.loads(package.read_text(encoding="utf-8"))["version"]
    readings = set()
    for reading, _ in json.loads(complete.read_text(encoding="utf-8")).values():
        readings.update(reading.split())
    return readings, version


def load_gopinyin(path):
    """{code point: [toneful readings in the file's order]} from go-pinyin's pinyin_dict.go."""
    text = path.read_text(encoding="utf-8")
    entries = re.findall(r'0x([0-9A-Fa-f]+): "([^"]*)"', text)
    if not entries:
        raise ValueError(f"{path}: no entries of the form 0xXXXX: \"reading,...\"")
    return {int(code, 16): [r for r in value.split(",") if r] for code, value in entries}


def collect(data=DEFAULT_DATA, gopinyin_path=gen.DEFAULT_GOPINYIN, unihan_path=gen.DEFAULT_UNIHAN):
    for path, package in ((gopinyin_path, "golang-github-mozillazg-go-pinyin-dev"), (unihan_path, "unicode-data")):
        if not path.exists():
            raise MissingData(f"no {path} (Debian package {package})")
    readings, _ = data_readings(data)
    for values in load_gopinyin(gopinyin_path).values():
        readings.update(values)
    for fields in gen.load_unihan(unihan_path).values():
        for values in fields.values():
            readings.update(values)
    return {parse(r) for r in readings}


def fixed_table_spellings():
    """The fixed table's syllables, by number 1..405, as src/core/IMCodeTables.h lists them."""
    numbers = {}
    text = gen.HEADER.read_text(encoding="utf-8")
    body = text[text.index("PinyinSyllables[SyllableCount] = {"):]
    body = body[: body.index("};")]
    for length, chars in re.findall(r"\{(\d+), (\"[a-z]*\"|\{[^}]*\})\}", body):
        word = chars.strip('"') if chars.startswith('"') else "".join(re.findall(r"'([a-z])'", chars))
        numbers[len(numbers) + 1] = word
    if len(numbers) != 405:
        raise ValueError(f"{gen.HEADER}: {len(numbers)} syllables, expected 405")
    return numbers


class SyllableList:
    """The list: spellings (alphabetical), entries (spelling, tone) in order, numbers from 1."""

    def __init__(self, toneful, fixed):
        self.fixed_spelling = {n: FIXED_UNUSED_SPELLING.get(w, w) for n, w in fixed.items()}
        untoned = {(w, 0) for w in self.fixed_spelling.values() if w}
        self.spellings = sorted({w for w, _ in toneful} | {w for w, _ in untoned})
        every_tone = {(w, tone) for w, _ in toneful for tone in range(1, NEUTRAL + 1)}
        self.entries = sorted(every_tone | untoned)
        self.number = {entry: i + 1 for i, entry in enumerate(self.entries)}
        self.spelling_index = {w: i for i, w in enumerate(self.spellings)}

    def of(self, reading):
        """The number of a toneful reading as the sources write it ('zhōng', 'de')."""
        return self.number[parse(reading)]

    def first_toned(self):
        """The number of each spelling's first tone; its other tones follow it in order."""
        return [self.number[(w, 1)] for w in self.spellings]

    def fixed_table(self):
        """Number in the list of each fixed-table number 0..405 (0: no reading)."""
        return [0] + [self.number[(w, 0)] if w else 0 for _, w in sorted(self.fixed_spelling.items())]


def load(data=DEFAULT_DATA, gopinyin_path=gen.DEFAULT_GOPINYIN, unihan_path=gen.DEFAULT_UNIHAN):
    return SyllableList(collect(data, gopinyin_path, unihan_path), fixed_table_spellings())



def grouped(cells, per_line, separator=" ", indent="    "):
    """The lines of a C++ initialiser: cells (each with its comma), per_line of them a line."""
    return [indent + separator.join(cells[i:i + per_line]) for i in range(0, len(cells), per_line)]

def render(syllables, data_version, gopinyin_version, unihan_version):
    out = [
        "// Generated by tools/gen_syllables.py. Do not edit.",
        f"// Every toneful reading of @pinyin-pro/data {data_version}, go-pinyin {gopinyin_version} and Unihan",
        f"// {unihan_version}, and the fixed table's syllables without a tone; see NOTICE for their licences.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "#include <string_view>",
        "",
        "namespace TolviaPinyin::SyllableList {",
        "",
        "// Toneless spellings, alphabetical: lower-case ASCII, u-umlaut as v.",
        f"inline constexpr unsigned SpellingCount = {len(syllables.spellings)};",
        "inline constexpr std::string_view Spellings[SpellingCount] = {",
    ]
    words = [f'"{w}",' for w in syllables.spellings]
    out += grouped(words, 12)
    out += [
        "};",
        "",
        "// A syllable: its spelling (an index of Spellings) and its tone, 1..4, 5 neutral, 0 not known.",
        "struct Entry {",
        "  std::uint16_t spelling;",
        "  std::uint8_t tone;",
        "};",
        "",
        "// By syllable number; number 0, no reading, has the empty spelling's place and tone 0.",
        f"inline constexpr unsigned Count = {len(syllables.entries) + 1};",
        "inline constexpr Entry Entries[Count] = {",
        "    {0, 0},",
    ]
    cells = [f"{{{syllables.spelling_index[w]}, {t}}}," for w, t in syllables.entries]
    out += grouped(cells, 10)
    out += [
        "};",
        "",
        "// By spelling: the number of its first tone; tones 1 to 5 are numbered one after the other.",
        "inline constexpr std::uint16_t FirstToned[SpellingCount] = {",
    ]
    first = [f"{n}," for n in syllables.first_toned()]
    out += grouped(first, 16)
    out += [
        "};",
        "",
        "// The syllable of each number of the fixed table (IMCodeTables.h), 0..405.",
        "inline constexpr std::uint16_t FixedTableSyllable[406] = {",
    ]
    fixed = [f"{n}," for n in syllables.fixed_table()]
    out += grouped(fixed, 16)
    out += ["};", "", "}  // namespace TolviaPinyin::SyllableList", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", type=Path, default=DEFAULT_DATA, help="the @pinyin-pro/data package folder")
    parser.add_argument("--gopinyin", type=Path, default=gen.DEFAULT_GOPINYIN)
    parser.add_argument("--unihan", type=Path, default=gen.DEFAULT_UNIHAN)
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--check", type=Path, metavar="FILE", help="compare FILE with a fresh list")
    args = parser.parse_args()
    try:
        syllables = load(args.data, args.gopinyin, args.unihan)
        _, data_version = data_readings(args.data)
    except MissingData as missing:
        print(f"gen_syllables: {missing}", file=sys.stderr)
        return 77
    except (ValueError, KeyError, json.JSONDecodeError) as error:
        print(f"gen_syllables: malformed source: {error}", file=sys.stderr)
        return 1
    text = render(syllables, data_version, gen.gopinyin_version(args.gopinyin), gen.unihan_version(args.unihan))
    if args.check:
        if args.check.read_text(encoding="utf-8") != text:
            print(f"{args.check} differs from what tools/gen_syllables.py makes from the installed sources: "
                  "run it and commit the result", file=sys.stderr)
            return 1
        return 0
    args.output.write_text(text, encoding="utf-8")
    print(f"{len(syllables.spellings)} spellings, {len(syllables.entries)} syllables; wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
