#!/usr/bin/env python3
"""Reading accuracy: the frequency-weighted share of characters read right.

The reference is the phrase list of Debian's pinyin-database package (an SQLite file of phrases
with one reading per character and a frequency): every phrase of two or more characters that GBK
holds whole, each of its characters weighted by the phrase's frequency. Readings are compared
without tones, u-umlaut written v (after j, q, x and y written u).

    bench/accuracy.py                     our committed table, the one-reading ceiling, ICU, go-pinyin
    bench/accuracy.py --rules all         also every generator rule, built in memory
    bench/accuracy.py --rules pinlu,gopinyin --no-peers --top 10

Needs packages pinyin-database, unicode-data, icu-devtools (uconv) and
golang-github-mozillazg-go-pinyin-dev (/usr/bin/pinyin); a missing peer is reported and skipped.
Python 3 standard library only. The phrase data only measures: no reading is taken from it.
"""

import argparse
import collections
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import gen_gbk_index as gen  # noqa: E402

DEFAULT_DB = Path("/usr/share/pinyin-database/main.db")
DEFAULT_TABLE = ROOT / "src" / "core" / "GbkSyllableIndex.cpp"

# The database stores a reading as an initial number and a final number.
INITIALS = ["", "b", "c", "ch", "d", "f", "g", "h", "j", "k", "l", "m", "n", "p", "q", "r", "s", "sh",
            "t", "w", "x", "y", "z", "zh"]
FINALS = ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "er", "i", "ia", "ian", "iang", "iao",
          "ie", "in", "ing", "iong", "iu", "o", "ong", "ou", "u", "ua", "uai", "uan", "uang", "ue",
          "ui", "un", "uo", "v"]
FIRST_FINAL = len(INITIALS)  # finals are numbered on from the initials

# The generator rules that --rules all measures: each source alone (before the Unihan order),
# and the GB2312 order with each of the others behind it.
RULES_TRIED = ["unihan", "pinlu", "gb2312", "gopinyin", "gopinyin+pinlu", "pinlu+gopinyin",
               "gb2312+pinlu", "gb2312+gopinyin", "gb2312+pinlu+gopinyin", "gb2312+gopinyin+pinlu"]


def comparable(reading):
    """'lǜ' -> 'lv', 'lüè' and 'lve' -> 'lue', 'jǖ' and 'jv' -> 'ju', 'Hàn' -> 'han'."""
    plain = gen.toneless(reading)
    plain = re.sub(r"^([jqxy])v", r"\1u", plain)
    return plain.replace("ve", "ue")


def db_reading(initial, final):
    return comparable(INITIALS[initial] + FINALS[final - FIRST_FINAL])


def load_phrases(db):
    """[(phrase, [reading per character], frequency)] for the phrases of two or more characters
    that GBK holds whole; and the number of phrases left out for not being GBK."""
    connection = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    tables = sorted((int(name.rsplit("_", 1)[1]), name) for (name,) in connection.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'py_phrase_%'"))
    phrases, not_gbk = [], 0
    for extra, table in tables:
        if extra < 1:
            continue  # single characters: not phrases
        columns = ", ".join(f"s{i}, y{i}" for i in range(extra + 1))
        for row in connection.execute(f"SELECT phrase, freq, {columns} FROM {table}"):
            phrase, frequency, ids = row[0], row[1] or 0, row[2:]
            if not is_gbk_ideographs(phrase) or len(phrase) != extra + 1:
                not_gbk += 1
                continue
            readings = [db_reading(ids[2 * i], ids[2 * i + 1]) for i in range(extra + 1)]
            phrases.append((phrase, readings, frequency))
    return phrases, not_gbk


def is_gbk_ideographs(text):
    try:
        return len(text.encode("gbk")) == 2 * len(text)
    except UnicodeEncodeError:
        return False


def check_reading_numbers(db, unihan):
    """Frequency-weighted share of the database's single characters whose stored reading is one
    of Unihan's: a guard that the initial and final numbering above is the database's."""
    connection = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    agree = total = 0
    for phrase, frequency, initial, final in connection.execute("SELECT phrase, freq, s0, y0 FROM py_phrase_0"):
        known = {comparable(r) for r in gen.candidates(unihan.get(ord(phrase), {}))} if len(phrase) == 1 else set()
        if known:
            total += frequency or 0
            agree += (frequency or 0) * (db_reading(initial, final) in known)
    return agree / total if total else 0.0


def read_table(path):
    """{character: syllable or None} from a generated GbkSyllableIndex.cpp."""
    text = path.read_text(encoding="utf-8")
    body = text[text.index("= {") + 3:text.rindex("};")]
    values = [int(v) for v in re.findall(r"\d+", re.sub(r"//[^\n]*", "", body))]
    if len(values) != len(gen.ROWS) * len(gen.COLUMNS):
        raise ValueError(f"{path}: {len(values)} cells, expected {len(gen.ROWS) * len(gen.COLUMNS)}")
    cells = {(lead, trail): values[i * len(gen.COLUMNS) + j]
             for i, lead in enumerate(gen.ROWS) for j, trail in enumerate(gen.COLUMNS)}
    return cells_to_readings(cells)


def cells_to_readings(cells):
    names = {number: word for word, number in gen.read_syllables().items()}
    readings = {}
    for (lead, trail), number in cells.items():
        char = gen.decode(lead, trail)
        if char is not None and len(char) == 1:
            readings[char] = names.get(number)
    return readings


def weights_by_character(phrases):
    """{character: Counter(reading -> weight)} and the total weight."""
    weights = collections.defaultdict(collections.Counter)
    total = 0
    for phrase, readings, frequency in phrases:
        for char, reading in zip(phrase, readings):
            weights[char][reading] += frequency
            total += frequency
    return weights, total


def score_table(readings, weights, total):
    right = sum(counts.get(readings.get(char), 0) for char, counts in weights.items())
    return right / total


def ceiling(weights, total, fixed=None, spellable=None):
    """The best one-reading table: each character's most frequent reading. With fixed, those
    characters keep the given reading; with spellable, only those readings are allowed."""
    right = 0
    for char, counts in weights.items():
        if fixed and char in fixed:
            right += counts.get(fixed[char], 0)
        else:
            right += max((w for r, w in counts.items() if spellable is None or r in spellable), default=0)
    return right / total


def costliest(readings, weights, total, count):
    lost = []
    for char, counts in weights.items():
        ours = readings.get(char)
        miss = sum(counts.values()) - counts.get(ours, 0)
        if miss:
            lost.append((miss, char, ours, counts.most_common(1)[0]))
    lost.sort(key=lambda item: (-item[0], item[1]))
    return lost[:count]


# ---------------------------------------------------------------- peers

def syllable_set(unihan):
    words = set(gen.read_syllables())
    for fields in unihan.values():
        words.update(comparable(r) for r in gen.candidates(fields))
    words.update({"fo", "gei", "lia", "ju", "qu", "xu"})
    return {w for w in words if re.fullmatch(r"[a-z]+", w)}


def split_syllables(line, count, syllables):
    """Cuts a transliterated phrase into count readings (None for a character left as it was):
    spaces always separate; within a word, each piece must be a syllable with at most one tone
    mark. Returns None when no cut gives count pieces."""
    pieces = []
    for word in line.replace("'", " ").replace("-", " ").split():
        pieces.append(unicodedata.normalize("NFD", word.lower()))
    tone_marks = gen.TONE_MARKS

    def cuts(word, wanted, memo):
        if not word:
            return [] if wanted == 0 else None
        if wanted == 0:
            return None
        key = (len(word), wanted)
        if key in memo:
            return memo[key]
        found = None
        first = word[0]
        if not ("a" <= first <= "z"):
            rest = cuts(word[1:], wanted - 1, memo)
            found = None if rest is None else [None] + rest
        else:
            for end in range(min(len(word), 12), 0, -1):
                piece = word[:end]
                if sum(c in tone_marks for c in piece) > 1:
                    continue
                if end < len(word) and word[end] in tone_marks | {"\u0308"}:
                    continue  # a mark belongs to the letter before it
                reading = comparable(unicodedata.normalize("NFC", piece))
                if reading not in syllables:
                    continue
                rest = cuts(word[end:], wanted - 1, memo)
                if rest is not None:
                    found = [reading] + rest
                    break
        memo[key] = found
        return found

    def spread(index, wanted):
        if index == len(pieces):
            return [] if wanted == 0 else None
        word = pieces[index]
        most = min(wanted - (len(pieces) - index - 1), len(word))
        for n in range(1, most + 1):
            head = cuts(word, n, {})
            if head is None:
                continue
            tail = spread(index + 1, wanted - n)
            if tail is not None:
                return head + tail
        return None

    return spread(0, count)


def run_icu(phrases, syllables):
    """ICU's Han-Latin transliterator through uconv, all phrases in one batch, one per line."""
    uconv = shutil.which("uconv")
    if not uconv:
        return None, "uconv not found (Debian package icu-devtools)"
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as source:
        source.write("".join(phrase + "\n" for phrase, _, _ in phrases))
        source.flush()
        done = subprocess.run([uconv, "-f", "utf-8", "-t", "utf-8", "-x", "Han-Latin", source.name],
                              capture_output=True, text=True, encoding="utf-8")
    if done.returncode != 0:
        return None, f"uconv failed: {done.stderr.strip()}"
    lines = done.stdout.split("\n")[: len(phrases)]
    if len(lines) != len(phrases):
        return None, f"uconv gave {len(lines)} lines for {len(phrases)} phrases"
    results, unsplit = [], 0
    for (phrase, _, _), line in zip(phrases, lines):
        readings = split_syllables(line, len(phrase), syllables)
        if readings is None:
            unsplit += 1
            readings = [None] * len(phrase)
        results.append(readings)
    return results, f"{unsplit} phrases whose output could not be cut into one syllable per character (counted wrong)"


def run_gopinyin(phrases):
    """go-pinyin's command, on all phrases at once. It reads each character on its own and writes
    nothing for one it does not know; which those are is found by asking it about every
    character of the phrases, in groups, halving any group whose count comes out short."""
    command = shutil.which("pinyin")
    if not command:
        return None, "pinyin not found (Debian package golang-github-mozillazg-go-pinyin-dev)"

    def ask(text):
        done = subprocess.run([command, "-s", "zhao"], input=text, capture_output=True, text=True, encoding="utf-8")
        if done.returncode != 0:
            raise RuntimeError(f"pinyin failed: {done.stderr.strip()}")
        return done.stdout.split()

    characters = sorted({char for phrase, _, _ in phrases for char in phrase})
    known = {}

    def learn(group):
        answer = ask("".join(group))
        if len(answer) == len(group):
            known.update(zip(group, (comparable(a) for a in answer)))
        elif len(group) == 1:
            known[group[0]] = None
        else:
            half = len(group) // 2
            learn(group[:half])
            learn(group[half:])

    for start in range(0, len(characters), 500):
        learn(characters[start:start + 500])
    # The same run over the phrases themselves must agree with what each character gave alone.
    flat = ask("\n".join(phrase for phrase, _, _ in phrases))
    expected = [known[char] for phrase, _, _ in phrases for char in phrase if known[char] is not None]
    if [comparable(r) for r in flat] != expected:
        return None, "pinyin read the phrases differently from their characters alone"
    results = [[known[char] for char in phrase] for phrase, _, _ in phrases]
    unknown = sum(1 for value in known.values() if value is None)
    return results, f"{unknown} of {len(characters)} characters without a reading"


def score_results(phrases, results, total):
    right = 0
    for (phrase, readings, frequency), got in zip(phrases, results):
        right += frequency * sum(1 for want, have in zip(readings, got) if want == have)
    return right / total


# ---------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--db", type=Path, default=DEFAULT_DB, help="pinyin-database's main.db")
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE, help="a generated GbkSyllableIndex.cpp")
    parser.add_argument("--rules", default="", help="generator rules to measure too, comma-separated, or 'all'")
    parser.add_argument("--no-peers", action="store_true", help="skip ICU and go-pinyin")
    parser.add_argument("--top", type=int, default=30, help="how many of the costliest characters to list")
    args = parser.parse_args()

    for path, package in ((args.db, "pinyin-database"), (gen.DEFAULT_UNIHAN, "unicode-data")):
        if not path.exists():
            print(f"accuracy: {path} not found (Debian package {package})", file=sys.stderr)
            return 1
    started = time.monotonic()
    phrases, not_gbk = load_phrases(args.db)
    weights, total = weights_by_character(phrases)
    unihan = gen.load_unihan(gen.DEFAULT_UNIHAN)
    agreement = check_reading_numbers(args.db, unihan)
    if agreement < 0.98:
        print(f"accuracy: the database's reading numbers do not look as expected ({agreement:.1%} agree with Unihan)",
              file=sys.stderr)
        return 1
    characters = sum(len(phrase) for phrase, _, _ in phrases)
    print(f"phrases: {len(phrases)} of two or more characters, wholly in GBK ({not_gbk} left out); "
          f"{characters} characters, {len(weights)} distinct; total weight {total}")
    print(f"(database single characters, by frequency, whose reading Unihan also gives: {agreement:.2%})")
    print()

    rows = []
    ours = read_table(args.table)
    made_with = re.search(r"rule ([a-z0-9+]+)", args.table.read_text(encoding="utf-8").split("\n", 1)[0])
    rows.append((f"our table ({args.table.relative_to(ROOT) if args.table.is_relative_to(ROOT) else args.table})",
                 score_table(ours, weights, total), f"rule {made_with.group(1) if made_with else 'unihan'}"))
    rows.append(("ceiling of any one-reading table", ceiling(weights, total), "each character's most frequent reading"))
    numbers = gen.read_syllables()
    pinned = {}
    for code, number in gen.PINNED.items():
        char = bytes((code >> 8, code & 0xFF)).decode("gbk")
        pinned[char] = {n: w for w, n in numbers.items()}.get(number)
    rows.append(("ceiling with our syllable list and pinned cells", ceiling(weights, total, pinned, set(numbers)),
                 "fo, gei absent; 行 hang, 长 zhang, 了 le, ..."))

    rules = RULES_TRIED if args.rules == "all" else [r for r in args.rules.split(",") if r]
    for rule in rules:
        try:
            cells, _, _, _, _ = gen.generate(rule)
        except (gen.MissingData, argparse.ArgumentTypeError) as error:
            rows.append((f"rule {rule}", None, str(error)))
            continue
        marker = " (default)" if rule == gen.DEFAULT_RULE else ""
        rows.append((f"rule {rule}{marker}", score_table(cells_to_readings(cells), weights, total), ""))

    if not args.no_peers:
        syllables = syllable_set(unihan)
        for name, run in (("ICU Han-Latin (uconv -x Han-Latin)", lambda: run_icu(phrases, syllables)),
                          ("go-pinyin (/usr/bin/pinyin -s zhao)", lambda: run_gopinyin(phrases))):
            peer_started = time.monotonic()
            results, note = run()
            note += f"; {time.monotonic() - peer_started:.0f} s"
            rows.append((name, None if results is None else score_results(phrases, results, total), note))

    width = max(len(name) for name, _, _ in rows)
    for name, share, note in rows:
        figure = "   n/a" if share is None else f"{share:7.2%}"
        print(f"{name:<{width}}  {figure}  {note}")

    if args.top > 0:
        print()
        print(f"The {args.top} characters that cost our table the most weight:")
        print(f"{'':>3} char  code  ours    data's most frequent    lost weight  share of all")
        for rank, (miss, char, have, (best, best_weight)) in enumerate(costliest(ours, weights, total, args.top), 1):
            code = char.encode("gbk").hex().upper()
            print(f"{rank:>3}  {char}   {code}  {have or '-':<6}  {best:<6} {best_weight / sum(weights[char].values()):>6.1%} of its weight"
                  f"  {miss:>11}  {miss / total:>8.3%}")
    print(f"\n({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
