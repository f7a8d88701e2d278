#!/usr/bin/env python3
"""Reading accuracy: the share of characters read right, ours beside other pinyin libraries.

Two sets, every row scored the same way on both:
- pinyin-database phrases: the phrase list of Debian's pinyin-database package (an SQLite file of
  phrases with one reading per character and a frequency): every phrase of two or more characters
  that GBK holds whole, each of its characters weighted by the phrase's frequency. Scored
  toneless.
- bench/sentences.tsv: running sentences full of polyphones in five kinds (news, technical prose,
  conversation, fiction, names), read by hand with tones; every character counts once. A sanity
  set, not tuning data. Scored toneless and toneful, in all and kind by kind; and on its
  polyphones only: the characters of which the built hanzi2pinyin lists two or more readings
  (--all-readings --tones numbers, so 为 wei4/wei2 counts, 我 does not), toneless and toneful, and
  toneless on those whose readings are spelt differently without tones (行 xing/hang). The
  character sets come from the one command line measured and are the same for every row.
Toneless, readings are compared without tones, u-umlaut written v (after j, q, x and y written u).
Toneful, a character counts right when its syllable and its tone are both the set's (the neutral
tone is tone 5; pinyin-pro writes it 0, go-pinyin and @napi-rs/pinyin write no number, ICU no
mark). One exception, the same for every row: the set writes 一 and 不 with the tones of the
dictionary (yi1, bu4), and textbooks print them with the tones they take before another syllable
when read aloud (一个 yi2 ge4, 一天 yi4 tian1, 不对 bu2 dui4): both count right. The tone taken
aloud is worked out from the set's tone of the next character of the same run (before tone 4, 一
and 不 take tone 2; before tones 1-3, 一 takes tone 4); 一 that counts (after 第 or a digit
character, before a digit character: 第一, 十一, 一九九二) keeps tone 1 only.

    bench/accuracy.py                     our table, our context reading, the ceilings, the peers
    bench/accuracy.py --rules all         also every generator rule, built in memory
    bench/accuracy.py --set sentences --misses 50
    bench/accuracy.py --rules pinlu,gopinyin --no-peers --top 10

Our rows run the built command line (--hanzi2pinyin, default build/src/hanzi2pinyin) once per
set, one phrase a line: as it reads by default (in context) and with --per-character (the fixed
table); toneful with --tones numbers when its --help names --tones, else the toneful figures are
n/a. Peers: pinyin-pro and @napi-rs/pinyin from npm (installed by bench/setup.sh, run here when
missing; bench/peers/peer.js), ICU's Han-Latin (icu-devtools) and go-pinyin's command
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


# Tone marks, as unicodedata.normalize("NFD") leaves them: macron, acute, caron, grave.
TONE_OF_MARK = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}


def toned(reading):
    """(syllable as comparable() gives it, tone 1-5) of a reading written with a tone number or a
    tone mark: 'zhōng' and 'zhong1' -> ('zhong', 1); 'de', 'de0' and 'de5' -> ('de', 5); 'lǜ',
    'lü4' and 'lv4' -> ('lv', 4). None for what is no reading ('?', punctuation, a character)."""
    word = reading.strip().lower()
    number = word[-1] if word[-1:] in ("0", "1", "2", "3", "4", "5") else ""
    body = word[:-1] if number else word
    if not re.fullmatch(r"[a-zü\u00c0-\u024f\u0300-\u036f]+", unicodedata.normalize("NFD", body)):
        return None
    marks = [TONE_OF_MARK[c] for c in unicodedata.normalize("NFD", body) if c in TONE_OF_MARK]
    tone = (5 if number in ("0", "5") else int(number)) if number else marks[0] if marks else 5
    return comparable(body), tone


def set_form(syllable):
    """How the sentence set writes a syllable: u-umlaut as v, also in lve and nve."""
    return re.sub(r"^([ln])ue", r"\1ve", comparable(syllable))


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
    """Cuts a transliterated phrase into count pieces, each as written (tone marks kept; None for a
    character left as it was): spaces always separate; within a word, each piece must be a
    syllable with at most one tone mark. Returns None when no cut gives count pieces."""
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
                written = unicodedata.normalize("NFC", piece)
                if comparable(written) not in syllables:
                    continue
                rest = cuts(word[end:], wanted - 1, memo)
                if rest is not None:
                    found = [written] + rest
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
    """ICU's Han-Latin transliterator through uconv, all phrases in one batch, one per line. The
    results are the pieces as written, tone marks and all: read them with comparable() or
    toned()."""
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


def run_gopinyin(phrases, tones=False):
    """go-pinyin's command, on all phrases at once. It reads each character on its own and writes
    nothing for one it does not know; which those are is found by asking it about every
    character of the phrases, in groups, halving any group whose count comes out short. With
    tones, style zhao4 (the tone number after the syllable, none for the neutral tone) and
    toned() readings."""
    command = shutil.which("pinyin")
    if not command:
        return None, "pinyin not found (Debian package golang-github-mozillazg-go-pinyin-dev)"
    read = toned if tones else comparable

    def ask(text):
        done = subprocess.run([command, "-s", "zhao4" if tones else "zhao"], input=text, capture_output=True,
                              text=True, encoding="utf-8")
        if done.returncode != 0:
            raise RuntimeError(f"pinyin failed: {done.stderr.strip()}")
        return done.stdout.split()

    characters = sorted({char for phrase, _, _ in phrases for char in phrase})
    known = {}

    def learn(group):
        answer = ask("".join(group))
        if len(answer) == len(group):
            known.update(zip(group, (read(a) for a in answer)))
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
    if [read(r) for r in flat] != expected:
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
    """Reads the set: lines '## KIND' start a kind; other lines 'sentence TAB readings', one
    reading per Chinese character, space-separated, each a syllable and its tone number 1-5
    ('#' starts a comment line). Returns the sentences [(line number, sentence, kind, readings)]
    and what is measured: the items, each run of Chinese characters of a sentence with its
    toneless readings and weight 1 per character; the index of each item's sentence; each item's
    toned() readings; and the problems found."""
    sentences, items, owners, tones, problems = [], [], [], [], []
    kind = None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("## "):
            kind = line[3:].strip()
            continue
        if not line.strip() or line.startswith("#"):
            continue
        if kind is None:
            problems.append(f"{path.name}:{number}: a sentence before the first '## KIND' line")
            continue
        sentence, _, readings = line.partition("\t")
        readings = readings.split()
        runs = HAN.findall(sentence)
        if sum(len(run) for run in runs) != len(readings):
            problems.append(f"{path.name}:{number}: {sum(len(r) for r in runs)} Chinese characters, "
                            f"{len(readings)} readings")
            continue
        if any(not re.fullmatch(r"[a-z]+[1-5]", r) or set_form(r[:-1]) != r[:-1] for r in readings):
            problems.append(f"{path.name}:{number}: readings are written lower case with a tone number 1-5, "
                            f"u-umlaut as v (lv4, lve4, ju4)")
            continue
        read = [toned(r) for r in readings]
        at = 0
        for run in runs:
            items.append((run, [syllable for syllable, _ in read[at:at + len(run)]], 1))
            tones.append(read[at:at + len(run)])
            owners.append(len(sentences))
            at += len(run)
        sentences.append((number, sentence, kind, readings))
    return sentences, items, owners, tones, problems


def check_sentence_readings(sentences, unihan, path):
    """Readings of the set that Unihan does not list for their character (the syllable, and the
    tone unless it is the neutral tone): a guard against typing slips in the hand-read set
    (Unihan does not decide; a listed reading may still be wrong)."""
    unlisted = []
    for number, sentence, _, readings in sentences:
        chars = "".join(HAN.findall(sentence))
        for char, reading in zip(chars, readings):
            fields = unihan.get(ord(char), {})
            known = {toned(r) for field in gen.FIELDS for r in fields.get(field, ())} - {None}
            syllable, tone = toned(reading)
            if known and (syllable, tone) not in known and (tone != 5 or syllable not in {s for s, _ in known}):
                listed = ", ".join(f"{s}{t}" for s, t in sorted(known))
                unlisted.append(f"{path.name}:{number}: {char} {reading} (Unihan: {listed})")
    return unlisted


# 一 after 第 or one of these, or before one of the digits, is counted (第一, 十一, 一九九二) and
# keeps tone 1 when read aloud.
COUNTING_BEFORE = set("第〇零一二三四五六七八九十")
DIGITS = set("〇零一二三四五六七八九")


def right_tones(text, readings):
    """For each character of a run of the set, the toned readings that count right: the set's
    own, and for 一 and 不 the dictionary's tone and the tone taken aloud before the next
    character (see the module's notes)."""
    accepted = []
    for i, (char, (syllable, tone)) in enumerate(zip(text, readings)):
        right = {(syllable, tone)}
        if char in ("一", "不"):
            right.add((syllable, 1 if char == "一" else 4))
            following = readings[i + 1][1] if i + 1 < len(text) else None
            counted = char == "一" and ((i > 0 and text[i - 1] in COUNTING_BEFORE) or
                                       (i + 1 < len(text) and text[i + 1] in DIGITS))
            if not counted and following == 4:
                right.add((syllable, 2))
            elif not counted and char == "一" and following in (1, 2, 3):
                right.add((syllable, 4))
        accepted.append(right)
    return accepted


def score_toned(items, accepted, results, which=None, counted=None):
    """(characters right, characters) of toned results against the set, over the items whose
    index is in which (all when None) and, with counted, only the characters it names."""
    right = total = 0
    for index, ((text, _, _), allowed, got) in enumerate(zip(items, accepted, results)):
        if which is not None and index not in which:
            continue
        for char, ok, have in zip(text, allowed, got):
            if counted is None or char in counted:
                total += 1
                right += have in ok
    return right, total


def score_plain(items, results, which=None, counted=None):
    """(characters right, characters) of toneless results against the set, over the items whose
    index is in which (all when None) and, with counted, only the characters it names."""
    right = total = 0
    for index, ((text, readings, _), got) in enumerate(zip(items, results)):
        if which is not None and index not in which:
            continue
        for char, want, have in zip(text, readings, got):
            if counted is None or char in counted:
                total += 1
                right += want == have
    return right, total


def polyphones(binary, characters):
    """The characters of which the built command line lists two or more readings (--all-readings
    --tones numbers), as two sets: those with two or more readings, tones counted (为 wei4/wei2),
    and those whose readings are spelt differently without tones (行 xing/hang). None when the
    command has no --all-readings."""
    try:
        done = subprocess.run([str(binary), "--all-readings", "--tones", "numbers"], capture_output=True,
                              text=True, encoding="utf-8", input="".join(c + "\n" for c in characters))
    except OSError:
        return None
    lines = done.stdout.split("\n")
    if done.returncode != 0 or len(lines) < len(characters):
        return None
    toneful, spelt = set(), set()
    for char, line in zip(characters, lines):
        readings = line.strip().split("/")
        if len(readings) > 1:
            toneful.add(char)
        if len({comparable(r.rstrip("012345")) for r in readings}) > 1:
            spelt.add(char)
    return toneful, spelt


# ---------------------------------------------------------------- running our command and npm peers

def read_output(lines, items, syllables, tones=False):
    """One list of readings per item from one output line per item: comparable() readings, or
    with tones toned() ones; a line that does not come apart into one syllable per character
    counts wrong. Returns the results and how many items could not be cut."""
    read = toned if tones else comparable
    results, unsplit = [], 0
    for (text, _, _), line in zip(items, lines):
        words = line.split()
        if tones and len(words) != len(text):
            numbered = re.findall(r"[^\W\d_]+[0-5]", line)  # syllables written together, each with its number
            if len(numbered) == len(text) and "".join(numbered) == "".join(words):
                words = numbered
        if len(words) == len(text):
            readings = [read(w) if re.fullmatch(r"[^\W\d_?]+[0-5]?" if tones else r"[^\W\d_?]+", w) else None
                        for w in words]
        else:
            pieces = split_syllables(line, len(text), syllables)
            readings = None if pieces is None else [None if p is None else read(p) for p in pieces]
        if readings is None:
            unsplit += 1
            readings = [None] * len(text)
        results.append(readings)
    return results, unsplit


def run_filter(command, items, syllables, what, tones=False):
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
    results, unsplit = read_output(lines, items, syllables, tones)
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

def has_tones(binary):
    """Whether the built command line writes tones (names --tones in its --help)."""
    try:
        done = subprocess.run([str(binary), "--help"], capture_output=True, text=True, encoding="utf-8")
    except OSError:
        return False
    return "--tones" in done.stdout


def share(counts):
    right, total = counts
    return right / total if total else None


def percent(value, width=8, places=3):
    return f"{'n/a':>{width}}" if value is None else f"{value:{width}.{places}%}"


def print_by_kind(rows, kinds, width, cell, text_of):
    """A table of the sentence set: a row per system read on the sentences, a column per kind
    and one for all, each cell text_of(plain, toned_results, kind's sentences or None for all)."""
    print((f"{'':<{width}}  " + "".join(f"{kind:<{cell}}" for kind in [*kinds, "all"])).rstrip())
    for name, _, plain, toned_results, _ in rows:
        if plain is None:
            continue
        cells = [text_of(plain, toned_results, which).ljust(cell) for which in [*kinds.values(), None]]
        print(f"{name:<{width}}  " + "".join(cells).rstrip())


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
                        help="how many characters of the sentence set that our best reading gets wrong to list, "
                             "toneless and (when it writes tones) toneful")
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
    sentences, runs, owners, run_tones, kinds = [], [], [], [], {}
    if want_sentences:
        sentences, runs, owners, run_tones, problems = load_sentences(args.sentences)
        for problem in problems:
            print(f"accuracy: {problem}", file=sys.stderr)
        if problems:
            return 1
        for index, owner in enumerate(owners):
            kinds.setdefault(sentences[owner][2], set()).add(index)
        unlisted = check_sentence_readings(sentences, unihan, args.sentences)
        print(f"sentences: {len(sentences)} from {args.sentences.name}, {len(runs)} runs of Chinese characters, "
              f"{sum(len(t) for t, _, _ in runs)} characters, {len({c for t, _, _ in runs for c in t})} distinct")
        print("  " + "; ".join(f"{kind} {sum(1 for _, _, k, _ in sentences if k == kind)} sentences, "
                               f"{score_plain(runs, [[None] * len(t) for t, _, _ in runs], which)[1]} characters"
                               for kind, which in kinds.items()))
        for line in unlisted:
            print(f"  reading not in Unihan, check it: {line}")
    print()
    accepted = [right_tones(text, tones) for (text, _, _), tones in zip(runs, run_tones)]

    # Every row: name, its share on the phrases (None when not measured), its toneless and its
    # toneful readings of the sentence runs (None when not measured), a note. The toneless runners
    # get the phrases and then the sentence runs, one process for both; the toneful ones the runs.
    items = phrases + runs
    split = len(phrases)
    rows, kept, kept_toned = [], {}, {}

    def add(name, results, note, toned_results=None):
        rows.append((name,
                     score_results(phrases, results[:split], total) if results is not None and want_phrases else None,
                     results[split:] if results is not None and want_sentences else None,
                     toned_results if want_sentences else None, note))

    ours = read_table(args.table)
    made_with = re.search(r"rule ([a-z0-9+]+)", args.table.read_text(encoding="utf-8").split("\n", 1)[0])
    kept["table"] = table_results(ours, items)
    add(f"our table ({args.table.relative_to(ROOT) if args.table.is_relative_to(ROOT) else args.table})",
        kept["table"], f"rule {made_with.group(1) if made_with else 'unihan'}; no tones")

    binary = args.hanzi2pinyin
    if not binary.exists():
        add("hanzi2pinyin", None, f"{binary} not found: build it first (scripts/test)")
    else:
        context, tones = has_context_reading(binary), has_tones(binary)
        runs_of_ours = [("hanzi2pinyin --per-character", "per-character", [PER_CHARACTER] if context else [])]
        if context:
            runs_of_ours.insert(0, ("hanzi2pinyin, in context (default)", "context", []))
        for name, key, switches in runs_of_ours:
            results, note = run_filter([str(binary), "--question-marks", *switches], items, syllables, name)
            if key == "per-character" and results is not None:
                same = results == kept["table"]
                note += "; the same readings as the table" if same else "; NOT the same readings as the table"
            toned_results = None
            if want_sentences and tones:
                toned_results, toned_note = run_filter([str(binary), "--question-marks", "--tones", "numbers", *switches],
                                                       runs, syllables, name, tones=True)
                note += f"; toneful with --tones numbers: {toned_note}"
            elif want_sentences:
                note += "; no --tones in its --help: toneful n/a"
            kept[key], kept_toned[key] = results, toned_results
            add(name, results, note, toned_results)
        if not context:
            add("hanzi2pinyin, in context", None, f"{binary} has no {PER_CHARACTER}: built before the context reading")

    if want_phrases:
        rows.append(("ceiling of any one-reading table", ceiling(weights, total), None, None,
                     "each character's most frequent reading in the phrase data"))
        numbers = gen.read_syllables()
        pinned = {}
        for code, number in gen.PINNED.items():
            char = bytes((code >> 8, code & 0xFF)).decode("gbk")
            pinned[char] = {n: w for w, n in numbers.items()}.get(number)
        rows.append(("ceiling with our syllable list and pinned cells", ceiling(weights, total, pinned, set(numbers)),
                     None, None, "fo, gei absent; 行 hang, 长 zhang, 了 le, ..."))

    rules = RULES_TRIED if args.rules == "all" else [r for r in args.rules.split(",") if r]
    for rule in rules:
        try:
            cells, _, _, _, _ = gen.generate(rule)
        except (gen.MissingData, argparse.ArgumentTypeError) as error:
            add(f"rule {rule}", None, str(error))
            continue
        marker = " (default)" if rule == gen.DEFAULT_RULE else ""
        add(f"rule {rule}{marker}", table_results(cells_to_readings(cells), items), "")

    peers = [] if args.no_peers else [p for p in args.peers.split(",") if p]
    npm = [p for p in peers if p in ("pinyin-pro", "napi-rs")]
    versions, npm_error = npm_peers() if npm else ({}, "")
    for peer in peers:
        if peer in ("pinyin-pro", "napi-rs"):
            package = "pinyin-pro" if peer == "pinyin-pro" else "@napi-rs/pinyin"
            if versions is None:
                add(package, None, npm_error)
                continue
            name = f"{package} {versions.get(package, '')}".strip()
            call = ("pinyin(s, {toneType: 'none' or 'num', type: 'array', v: true})" if peer == "pinyin-pro" else
                    "pinyinString(s, {style: 0 or 3, segment: true, segmenter: 'phrase'})")
            results, note = run_filter(["node", str(PEERS / "peer.js"), peer], items, syllables, name)
            toned_results = None
            if want_sentences:
                toned_results, toned_note = run_filter(["node", str(PEERS / "peer.js"), peer, "tones"], runs,
                                                       syllables, name, tones=True)
                note += f"; toneful: {toned_note}"
            kept[peer], kept_toned[peer] = results, toned_results
            add(name, results, f"{call}; {note}", toned_results)
        elif peer == "icu":
            peer_started = time.monotonic()
            pieces, note = run_icu(items, syllables)
            results = toned_results = None
            if pieces is not None:
                results = [[None if p is None else comparable(p) for p in piece] for piece in pieces]
                toned_results = [[None if p is None else toned(p) for p in piece] for piece in pieces[split:]]
            add("ICU Han-Latin (uconv -x Han-Latin)", results,
                f"{note}; tones from its tone marks; {time.monotonic() - peer_started:.0f} s", toned_results)
        elif peer == "go-pinyin":
            peer_started = time.monotonic()
            results, note = run_gopinyin(items)
            toned_results = None
            if want_sentences:
                toned_results, toned_note = run_gopinyin(runs, tones=True)
                note += f"; toneful with -s zhao4: {toned_note}"
            add("go-pinyin (/usr/bin/pinyin -s zhao)", results, f"{note}; {time.monotonic() - peer_started:.0f} s",
                toned_results)
        else:
            print(f"accuracy: no peer called {peer}", file=sys.stderr)
            return 2

    width = max(len(row[0]) for row in rows)
    print(f"{'':<{width}}  {'phrases':>8}  {'sentences':>9}  {'toneful':>8}")
    for name, on_phrases, plain, toned_results, note in rows:
        on_sentences = share(score_plain(runs, plain)) if plain is not None else None
        toneful = share(score_toned(runs, accepted, toned_results)) if toned_results is not None else None
        print(f"{name:<{width}}  {percent(on_phrases)}  {percent(on_sentences, 9)}  {percent(toneful)}  {note}")

    if want_sentences:
        print()
        print("Sentence set by kind, toneless / toneful:")

        def by_kind(plain, toned_results, which):
            toneless = share(score_plain(runs, plain, which))
            toneful = share(score_toned(runs, accepted, toned_results, which)) if toned_results is not None else None
            return f"{percent(toneless, 6, 2)} / {percent(toneful, 6, 2).strip()}"
        print_by_kind(rows, kinds, width, 17, by_kind)

    poly = polyphones(binary, sorted({c for t, _, _ in runs for c in t})) if want_sentences and binary.exists() else None
    if poly is not None:
        toneful_set, spelt_set = poly
        counts = [sum(1 for t, _, _ in runs for c in t if c in chosen) for chosen in (toneful_set, spelt_set)]
        print()
        print(f"Sentence set, polyphones only: the {counts[0]} characters ({len(toneful_set)} distinct) of which "
              f"{binary.name} --all-readings --tones numbers lists two or more readings, toneless / toneful; and "
              f"toneless the {counts[1]} ({len(spelt_set)} distinct) whose readings are also spelt differently "
              "without tones (in brackets):")

        def polyphones_by_kind(plain, toned_results, which):
            toneless = share(score_plain(runs, plain, which, toneful_set))
            toneful = (share(score_toned(runs, accepted, toned_results, which, toneful_set))
                       if toned_results is not None else None)
            spelt = share(score_plain(runs, plain, which, spelt_set))
            return f"{percent(toneless, 6, 2)} / {percent(toneful, 6, 2).strip()} ({percent(spelt, 6, 2).strip()})"
        print_by_kind(rows, kinds, width, 25, polyphones_by_kind)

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
        toned_rivals = [(p, kept_toned[p]) for p, _ in rivals if kept_toned.get(p)]
        if want_sentences and kept_toned.get("context") and toned_rivals:
            ours_share = share(score_toned(runs, accepted, kept_toned["context"]))
            peer, peer_share = max(((p, share(score_toned(runs, accepted, r))) for p, r in toned_rivals),
                                   key=lambda e: e[1])
            print(f"sentences, toneful: context reading {ours_share:.3%}, better npm peer {peer} {peer_share:.3%}: "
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
        who = {"context": "the context reading", "per-character": "hanzi2pinyin --per-character"}.get(best, "our table")
        results = kept[best][split:]
        misses = [(owners[i], char, want, have) for i, ((text, readings, _), got) in enumerate(zip(runs, results))
                  for char, want, have in zip(text, readings, got) if want != have]
        print()
        print(f"Sentence set: {len(misses)} characters that {who} reads otherwise than the set, toneless"
              f"{f' (the first {args.misses})' if len(misses) > args.misses else ''}:")
        for owner, char, want, have in misses[:args.misses]:
            number, sentence, kind, _ = sentences[owner]
            print(f"  {args.sentences.name}:{number:<4}  {kind:<12}  {char} {want} (gave {have or '-'})  {sentence}")
        toned_results = kept_toned.get(best)
        if toned_results is None:
            print(f"Toneful: {who} writes no tones, no misses to list.")
        else:
            misses = [(owners[i], char, want, have)
                      for i, ((text, plain, _), tones, allowed, got, got_plain) in enumerate(
                          zip(runs, run_tones, accepted, toned_results, results))
                      for char, syllable, want, ok, have, have_plain in zip(text, plain, tones, allowed, got, got_plain)
                      if syllable == have_plain and have not in ok]
            print(f"Sentence set: {len(misses)} characters that {who} reads with the set's syllable but another tone"
                  f"{f' (the first {args.misses})' if len(misses) > args.misses else ''}:")
            for owner, char, (syllable, tone), have in misses[:args.misses]:
                number, sentence, kind, _ = sentences[owner]
                given = "-" if have is None else f"{have[0]}{have[1]}"
                print(f"  {args.sentences.name}:{number:<4}  {kind:<12}  {char} {syllable}{tone} (gave {given})  {sentence}")
    print(f"\n({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
