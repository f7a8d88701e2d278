#!/usr/bin/env python3
"""Reading accuracy: the share of characters read right, ours beside other pinyin libraries.

Two sets, every row scored the same way on both:
- pinyin-database phrases: the phrase list of Debian's pinyin-database package (an SQLite file of
  phrases with one reading per character and a frequency): every phrase of two or more characters
  that GBK holds whole, each of its characters weighted by the phrase's frequency.
- bench/sentences.tsv: running sentences (news, technical prose, conversation) full of polyphones,
  read by hand; every character counts once. A sanity set, not tuning data.
Readings are compared without tones, u-umlaut written v (after j, q, x and y written u).

    bench/accuracy.py                     our table, our context reading, the ceilings, the peers
    bench/accuracy.py --rules all         also every generator rule, built in memory
    bench/accuracy.py --set sentences --misses 50
    bench/accuracy.py --rules pinlu,gopinyin --no-peers --top 10

Our rows run the built command line (--hanzi2pinyin, default build/src/hanzi2pinyin) once per
set, one phrase a line: as it reads by default (in context) and with --per-character (the fixed
table). Peers: pinyin-pro and @napi-rs/pinyin from npm (installed by bench/setup.sh, run
here when missing), ICU's Han-Latin (icu-devtools) and go-pinyin's command
(golang-github-mozillazg-go-pinyin-dev); a missing peer is reported and skipped. Needs packages
pinyin-database and unicode-data. Python 3 standard library only. The phrase data and the peers
only measure: no reading is taken from them.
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
DEFAULT_HANZI2PINYIN = ROOT / "build" / "src" / "hanzi2pinyin"
DEFAULT_SENTENCES = ROOT / "bench" / "sentences.tsv"
PEERS = ROOT / "bench" / "peers"

# hanzi2pinyin reads in context by default; this switch gives the fixed table's readings. A
# build whose --help does not name it predates the context reading, and reads per character.
PER_CHARACTER = "--per-character"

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


def table_results(readings, items):
    """What a one-reading table gives for each item, character by character."""
    return [[readings.get(char) for char in text] for text, _, _ in items]


def costliest_results(items, results, count):
    """[(lost weight, character, {reading given: weight}, most frequent wanted reading)]."""
    lost = collections.defaultdict(collections.Counter)
    wanted = collections.defaultdict(collections.Counter)
    for (text, readings, weight), got in zip(items, results):
        for char, want, have in zip(text, readings, got):
            wanted[char][want] += weight
            if want != have:
                lost[char][have] += weight
    ranked = sorted(((sum(given.values()), char, given) for char, given in lost.items()), key=lambda e: (-e[0], e[1]))
    return [(miss, char, given, wanted[char].most_common(1)[0]) for miss, char, given in ranked[:count]]


# ---------------------------------------------------------------- the sentence set

HAN = re.compile("[\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\U00020000-\U0003134f]+")


def load_sentences(path):
    """Reads lines 'sentence TAB readings', readings one per Chinese character, space-separated
    ('#' starts a comment line). Returns the sentences [(line number, sentence, readings)] and
    the items that are measured: each run of Chinese characters of a sentence, weight 1 per
    character, with the index of its sentence."""
    sentences, items, owners, problems = [], [], [], []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        sentence, _, readings = line.partition("\t")
        readings = readings.split()
        runs = HAN.findall(sentence)
        if sum(len(run) for run in runs) != len(readings):
            problems.append(f"{path.name}:{number}: {sum(len(r) for r in runs)} Chinese characters, "
                            f"{len(readings)} readings")
            continue
        if any(reading != comparable(reading) or not re.fullmatch(r"[a-z]+", reading) for reading in readings):
            problems.append(f"{path.name}:{number}: readings are written toneless, lower case, ü as v (lv, lue, ju)")
            continue
        at = 0
        for run in runs:
            items.append((run, readings[at:at + len(run)], 1))
            owners.append(len(sentences))
            at += len(run)
        sentences.append((number, sentence, readings))
    return sentences, items, owners, problems


def check_sentence_readings(sentences, unihan, path):
    """Readings of the set that Unihan does not list for their character: a guard against typing
    slips in the hand-read set (Unihan does not decide; a listed reading may still be wrong)."""
    unlisted = []
    for number, sentence, readings in sentences:
        chars = "".join(HAN.findall(sentence))
        for char, reading in zip(chars, readings):
            known = {comparable(r) for r in gen.candidates(unihan.get(ord(char), {}))}
            if known and reading not in known:
                unlisted.append(f"{path.name}:{number}: {char} {reading} (Unihan: {', '.join(sorted(known))})")
    return unlisted


# ---------------------------------------------------------------- running our command and npm peers

def read_output(lines, items, syllables):
    """One list of readings per item from one output line per item; a line that does not come
    apart into one syllable per character counts wrong. Returns the results and how many items
    could not be cut."""
    results, unsplit = [], 0
    for (text, _, _), line in zip(items, lines):
        words = line.split()
        if len(words) == len(text):
            readings = [comparable(w) if re.fullmatch(r"[^\W\d_?]+", w) else None for w in words]
        else:
            readings = split_syllables(line, len(text), syllables)
        if readings is None:
            unsplit += 1
            readings = [None] * len(text)
        results.append(readings)
    return results, unsplit


def run_filter(command, items, syllables, what):
    """Runs a line filter once on all items, one a line; returns (results or None, note)."""
    started = time.monotonic()
    text = "".join(t + "\n" for t, _, _ in items)
    try:
        done = subprocess.run(command, input=text, capture_output=True, text=True, encoding="utf-8")
    except OSError as error:
        return None, f"{what}: {error}"
    if done.returncode != 0:
        return None, f"{what} failed ({done.returncode}): {done.stderr.strip()[:300]}"
    lines = done.stdout.split("\n")
    if len(lines) < len(items):
        return None, f"{what} gave {len(lines)} lines for {len(items)}"
    results, unsplit = read_output(lines, items, syllables)
    note = f"{time.monotonic() - started:.0f} s"
    if unsplit:
        note += f"; {unsplit} lines not one syllable per character (counted wrong)"
    return results, note


def has_context_reading(binary):
    try:
        done = subprocess.run([str(binary), "--help"], capture_output=True, text=True, encoding="utf-8")
    except OSError:
        return False
    return PER_CHARACTER in done.stdout


def npm_peers():
    """Installs the pinned npm peers if they are missing; returns {package: version} or an error."""
    if not shutil.which("node") and not shutil.which("apt-get"):
        return None, "node not found"
    done = subprocess.run([str(ROOT / "bench" / "setup.sh")], capture_output=True, text=True)
    if done.returncode != 0:
        return None, f"bench/setup.sh failed: {done.stderr.strip()[-300:]}"
    done = subprocess.run(["node", str(PEERS / "peer.js"), "versions"], capture_output=True, text=True)
    if done.returncode != 0:
        return None, f"bench/peers/peer.js failed: {done.stderr.strip()[-300:]}"
    return dict(line.split(" ", 1) for line in done.stdout.split("\n") if line), ""


# ---------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--db", type=Path, default=DEFAULT_DB, help="pinyin-database's main.db")
    parser.add_argument("--sentences", type=Path, default=DEFAULT_SENTENCES, help="the hand-read sentence set")
    parser.add_argument("--set", choices=("both", "phrases", "sentences"), default="both", help="which sets to measure")
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE, help="a generated GbkSyllableIndex.cpp")
    parser.add_argument("--hanzi2pinyin", type=Path, default=DEFAULT_HANZI2PINYIN, help="the built command line")
    parser.add_argument("--rules", default="", help="generator rules to measure too, comma-separated, or 'all'")
    parser.add_argument("--peers", default="pinyin-pro,napi-rs,icu,go-pinyin",
                        help="peers to measure, comma-separated (pinyin-pro, napi-rs, icu, go-pinyin)")
    parser.add_argument("--no-peers", action="store_true", help="measure no peer")
    parser.add_argument("--top", type=int, default=30, help="how many of the costliest characters to list")
    parser.add_argument("--misses", type=int, default=40,
                        help="how many characters of the sentence set that our best reading gets wrong to list")
    args = parser.parse_args()

    want_phrases, want_sentences = args.set in ("both", "phrases"), args.set in ("both", "sentences")
    needed = [(gen.DEFAULT_UNIHAN, "unicode-data")] + ([(args.db, "pinyin-database")] if want_phrases else [])
    for path, package in needed:
        if not path.exists():
            print(f"accuracy: {path} not found (Debian package {package})", file=sys.stderr)
            return 1
    started = time.monotonic()
    unihan = gen.load_unihan(gen.DEFAULT_UNIHAN)
    syllables = syllable_set(unihan)

    phrases, total = [], 0
    if want_phrases:
        phrases, not_gbk = load_phrases(args.db)
        weights, total = weights_by_character(phrases)
        agreement = check_reading_numbers(args.db, unihan)
        if agreement < 0.98:
            print(f"accuracy: the database's reading numbers do not look as expected ({agreement:.1%} agree with Unihan)",
                  file=sys.stderr)
            return 1
        characters = sum(len(phrase) for phrase, _, _ in phrases)
        print(f"phrases: {len(phrases)} of two or more characters, wholly in GBK ({not_gbk} left out); "
              f"{characters} characters, {len(weights)} distinct; total weight {total}")
        print(f"(database single characters, by frequency, whose reading Unihan also gives: {agreement:.2%})")
    sentences, runs, owners = [], [], []
    if want_sentences:
        sentences, runs, owners, problems = load_sentences(args.sentences)
        for problem in problems:
            print(f"accuracy: {problem}", file=sys.stderr)
        if problems:
            return 1
        unlisted = check_sentence_readings(sentences, unihan, args.sentences)
        print(f"sentences: {len(sentences)} from {args.sentences.name}, {len(runs)} runs of Chinese characters, "
              f"{sum(len(t) for t, _, _ in runs)} characters, {len({c for t, _, _ in runs for c in t})} distinct")
        for line in unlisted:
            print(f"  reading not in Unihan, check it: {line}")
    print()

    # Every row: (name, share on phrases, share on sentences, note); a share is None when not
    # measured. Runners get the phrases and then the sentence runs, one process for both.
    items = phrases + runs
    split = len(phrases)

    def shares(results):
        if results is None:
            return None, None
        return (score_results(phrases, results[:split], total) if want_phrases else None,
                score_results(runs, results[split:], sum(len(t) for t, _, _ in runs)) if want_sentences else None)

    rows, kept = [], {}
    ours = read_table(args.table)
    made_with = re.search(r"rule ([a-z0-9+]+)", args.table.read_text(encoding="utf-8").split("\n", 1)[0])
    kept["table"] = table_results(ours, items)
    rows.append((f"our table ({args.table.relative_to(ROOT) if args.table.is_relative_to(ROOT) else args.table})",
                 *shares(kept["table"]), f"rule {made_with.group(1) if made_with else 'unihan'}"))

    binary = args.hanzi2pinyin
    if not binary.exists():
        rows.append(("hanzi2pinyin", None, None, f"{binary} not found: build it first (scripts/test)"))
    else:
        context = has_context_reading(binary)
        runs_of_ours = [("hanzi2pinyin --per-character", "per-character", [PER_CHARACTER] if context else [])]
        if context:
            runs_of_ours.insert(0, ("hanzi2pinyin, in context (default)", "context", []))
        for name, key, switches in runs_of_ours:
            results, note = run_filter([str(binary), "--question-marks", *switches], items, syllables, name)
            if key == "per-character" and results is not None:
                same = results == kept["table"]
                note += "; the same readings as the table" if same else "; NOT the same readings as the table"
            kept[key] = results
            rows.append((name, *shares(results), note))
        if not context:
            rows.append(("hanzi2pinyin, in context", None, None,
                         f"{binary} has no {PER_CHARACTER}: built before the context reading"))

    if want_phrases:
        rows.append(("ceiling of any one-reading table", ceiling(weights, total), None,
                     "each character's most frequent reading in the phrase data"))
        numbers = gen.read_syllables()
        pinned = {}
        for code, number in gen.PINNED.items():
            char = bytes((code >> 8, code & 0xFF)).decode("gbk")
            pinned[char] = {n: w for w, n in numbers.items()}.get(number)
        rows.append(("ceiling with our syllable list and pinned cells", ceiling(weights, total, pinned, set(numbers)),
                     None, "fo, gei absent; 行 hang, 长 zhang, 了 le, ..."))

    rules = RULES_TRIED if args.rules == "all" else [r for r in args.rules.split(",") if r]
    for rule in rules:
        try:
            cells, _, _, _, _ = gen.generate(rule)
        except (gen.MissingData, argparse.ArgumentTypeError) as error:
            rows.append((f"rule {rule}", None, None, str(error)))
            continue
        marker = " (default)" if rule == gen.DEFAULT_RULE else ""
        rows.append((f"rule {rule}{marker}", *shares(table_results(cells_to_readings(cells), items)), ""))

    peers = [] if args.no_peers else [p for p in args.peers.split(",") if p]
    npm = [p for p in peers if p in ("pinyin-pro", "napi-rs")]
    versions, npm_error = npm_peers() if npm else ({}, "")
    for peer in peers:
        if peer in ("pinyin-pro", "napi-rs"):
            package = "pinyin-pro" if peer == "pinyin-pro" else "@napi-rs/pinyin"
            if versions is None:
                rows.append((package, None, None, npm_error))
                continue
            name = f"{package} {versions.get(package, '')}".strip()
            call = ("pinyin(s, {toneType: 'none', type: 'array', v: true})" if peer == "pinyin-pro" else
                    "pinyinString(s, {style: 0, segment: true, segmenter: 'phrase'})")
            results, note = run_filter(["node", str(PEERS / "peer.js"), peer], items, syllables, name)
            kept[peer] = results
            rows.append((name, *shares(results), f"{call}; {note}"))
        elif peer in ("icu", "go-pinyin"):
            name = "ICU Han-Latin (uconv -x Han-Latin)" if peer == "icu" else "go-pinyin (/usr/bin/pinyin -s zhao)"
            peer_started = time.monotonic()
            results, note = run_icu(items, syllables) if peer == "icu" else run_gopinyin(items)
            rows.append((name, *shares(results), f"{note}; {time.monotonic() - peer_started:.0f} s"))
        else:
            print(f"accuracy: no peer called {peer}", file=sys.stderr)
            return 2

    width = max(len(name) for name, _, _, _ in rows)
    print(f"{'':<{width}}  {'phrases':>8}  {'sentences':>9}")
    for name, on_phrases, on_sentences, note in rows:
        figures = "  ".join("     n/a" if share is None else f"{share:8.3%}" for share in (on_phrases, on_sentences))
        print(f"{name:<{width}}  {figures}  {note}")

    best = "context" if kept.get("context") else "per-character" if kept.get("per-character") else "table"
    rivals = [(p, kept[p]) for p in ("pinyin-pro", "napi-rs") if kept.get(p)]
    if kept.get("context") and rivals:
        print()
        for label, wanted, subset, weight in (("phrases", want_phrases, slice(0, split), total),
                                              ("sentences", want_sentences, slice(split, None),
                                               sum(len(t) for t, _, _ in runs))):
            if not wanted:
                continue
            ours_share = score_results(items[subset], kept["context"][subset], weight)
            peer, peer_share = max(((p, score_results(items[subset], r[subset], weight)) for p, r in rivals),
                                   key=lambda e: e[1])
            print(f"{label}: context reading {ours_share:.3%}, better npm peer {peer} {peer_share:.3%}: "
                  f"{100 * (ours_share - peer_share):+.3f} points")

    if args.top > 0 and want_phrases:
        print()
        print(f"The {args.top} characters that cost our table the most weight:")
        print(f"{'':>3} char  code  ours    data's most frequent    lost weight  share of all")
        for rank, (miss, char, have, (best_reading, best_weight)) in enumerate(costliest(ours, weights, total, args.top), 1):
            code = char.encode("gbk").hex().upper()
            print(f"{rank:>3}  {char}   {code}  {have or '-':<6}  {best_reading:<6} {best_weight / sum(weights[char].values()):>6.1%} of its weight"
                  f"  {miss:>11}  {miss / total:>8.3%}")
        if best == "context":
            print()
            print(f"The {args.top} characters that cost the context reading the most weight:")
            print(f"{'':>3} char  given instead (weight)                    wanted most    lost weight  share of all")
            for rank, (miss, char, given, (want, _)) in enumerate(
                    costliest_results(phrases, kept["context"][:split], args.top), 1):
                instead = ", ".join(f"{g or '-'} {w}" for g, w in given.most_common(3))
                print(f"{rank:>3}  {char}    {instead:<40}  {want:<10} {miss:>12}  {miss / total:>8.3%}")

    if args.misses > 0 and want_sentences and kept.get(best):
        results = kept[best][split:]
        misses = [(owners[i], char, want, have) for i, ((text, readings, _), got) in enumerate(zip(runs, results))
                  for char, want, have in zip(text, readings, got) if want != have]
        print()
        print(f"Sentence set: {len(misses)} characters that {'the context reading' if best == 'context' else 'our table'} "
              f"reads otherwise than the set{f' (the first {args.misses})' if len(misses) > args.misses else ''}:")
        for owner, char, want, have in misses[:args.misses]:
            number, sentence, _ = sentences[owner]
            print(f"  {args.sentences.name}:{number}  {char} {want} (gave {have or '-'})  {sentence}")
    print(f"\n({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
