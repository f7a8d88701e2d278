"""The writing styles of the common Python pinyin API (Style.NORMAL, TONE, TONE2, ...), made
from the library's own list of syllables: for each style and set of switches, a tuple of str by
syllable number, built once, so that writing a character's syllable is a lookup."""

import enum
import functools
import sys
import unicodedata

from . import _native


class Style(enum.IntEnum):
    """How pinyin() and lazy_pinyin() write each syllable (中国 / 女 / 衣 as the example)."""

    NORMAL = 0  #: zhong guo / nv / yi: no tones, ü as v (ü with v_to_u=True)
    TONE = 1  #: zhōng guó / nǚ / yī: tone marks
    TONE2 = 2  #: zho1ng guo2 / nv3 / yi1: the tone's number after the vowel that bears it
    INITIALS = 3  #: zh g / n / '': the initial; y and w are none (with strict=True)
    FIRST_LETTER = 4  #: z g / n / y: the first letter
    FINALS = 5  #: ong uo / v / i: the final, without tone
    FINALS_TONE = 6  #: ōng uó / ǚ / ī: the final with its tone mark
    FINALS_TONE2 = 7  #: o1ng uo2 / v3 / i1: the final, the number after the vowel that bears it
    TONE3 = 8  #: zhong1 guo2 / nv3 / yi1: the tone's number at the end
    FINALS_TONE3 = 9  #: ong1 uo2 / v3 / i1: the final, the number at the end
    BOPOMOFO = 10  #: ㄓㄨㄥ ㄍㄨㄛˊ / ㄋㄩˇ / ㄧ: zhuyin
    BOPOMOFO_FIRST = 11  #: ㄓ ㄍ / ㄋ / ㄧ: the first zhuyin letter


_TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
_COMBINING = {1: "\u0304", 2: "\u0301", 3: "\u030c", 4: "\u0300"}
# The 21 initials, longest first; y and w are not among them.
_INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "r", "z", "c", "s")
# Syllables of a nasal alone: no final of vowels.
_NASALS = {"m": ("", "m"), "n": ("", "n"), "ng": ("", "ng"), "hm": ("h", "m"), "hng": ("h", "ng")}


def plain(marked):
    """A syllable without its tone mark, ü kept: 'lǜ' -> 'lü'."""
    decomposed = unicodedata.normalize("NFD", marked)
    return unicodedata.normalize("NFC", "".join(c for c in decomposed if c not in _TONE_MARKS))


def mark_index(letters):
    """Which letter bears the tone mark: a or e, else the o of ou, else the last vowel; in a
    syllable of a nasal alone, the m or n. None for a syllable without such a letter (r)."""
    for vowel in ("a", "e", "ê"):
        if vowel in letters:
            return letters.index(vowel)
    if "ou" in letters:
        return letters.index("ou")
    for k in range(len(letters) - 1, -1, -1):
        if letters[k] in "iouüv":
            return k
    for k, c in enumerate(letters):
        if c in "mn":
            return k
    return None


def with_mark(letters, tone):
    """letters with the tone mark on the letter that bears it (none for the neutral tone)."""
    k = mark_index(letters)
    if tone not in _COMBINING or k is None:
        return letters
    return unicodedata.normalize("NFC", letters[: k + 1] + _COMBINING[tone] + letters[k + 1 :])


def with_number(letters, tone, five, after_vowel):
    """letters with the tone's number: at the end, or after the letter that bears the mark. The
    neutral tone has none, or 5 with five=True; a syllable of unknown tone has none."""
    if tone == 5 and not five or tone not in (1, 2, 3, 4, 5) or not letters:
        return letters
    k = mark_index(letters)
    if not after_vowel or k is None:
        return letters + str(tone)
    return letters[: k + 1] + str(tone) + letters[k + 1 :]


def split(letters, strict):
    """(initial, final) of a toneless syllable written with ü. strict: as the Scheme for the
    Chinese Phonetic Alphabet has it: y and w are no initials and the final is restored (yu ü,
    you iou, wei uei, ju ü, gui uei, niu iou, lun uen); else y and w count as initials and the
    final is what is written after the initial."""
    if letters in _NASALS:
        return _NASALS[letters]
    if letters[:1] in ("y", "w"):
        if not strict:
            return letters[0], letters[1:]
        rest = letters[1:]
        if letters[0] == "y":
            if rest.startswith("i"):
                return "", rest
            if rest.startswith("u"):
                return "", "ü" + rest[1:]
            return "", "i" + rest
        return "", rest if rest.startswith("u") else "u" + rest
    for initial in _INITIALS:
        if letters.startswith(initial) and len(letters) > len(initial):
            final = letters[len(initial) :]
            if strict:
                if initial in ("j", "q", "x") and final.startswith("u"):
                    final = "ü" + final[1:]
                else:
                    final = {"iu": "iou", "ui": "uei", "un": "uen"}.get(final, final)
            return initial, final
    return "", letters


def write(style, marked, tone, zhuyin="", strict=True, v_to_u=False, five=False):
    """One syllable, given as the library writes it with tone marks and in zhuyin, and its tone,
    written in a Style."""
    if not marked:
        return ""
    if style == Style.TONE:
        return marked
    if style == Style.BOPOMOFO:
        return zhuyin
    if style == Style.BOPOMOFO_FIRST:
        return zhuyin.lstrip("˙")[:1]
    letters = plain(marked)
    if style == Style.FIRST_LETTER:
        return letters[:1]
    initial, final = split(letters, strict)
    if style == Style.INITIALS:
        return initial
    if style == Style.FINALS_TONE:
        return with_mark(final, tone)
    u = (lambda text: text) if v_to_u else (lambda text: text.replace("ü", "v"))
    if style == Style.NORMAL:
        return u(letters)
    if style == Style.TONE2:
        return u(with_number(letters, tone, five, after_vowel=True))
    if style == Style.TONE3:
        return u(with_number(letters, tone, five, after_vowel=False))
    if style == Style.FINALS:
        return u(final)
    if style == Style.FINALS_TONE2:
        return u(with_number(final, tone, five, after_vowel=True))
    if style == Style.FINALS_TONE3:
        return u(with_number(final, tone, five, after_vowel=False))
    raise ValueError(f"unknown style {style!r}")


@functools.lru_cache(maxsize=None)
def _library():
    return _native.syllable_texts("tone_marks"), _native.syllable_tones(), _native.syllable_texts("zhuyin")


@functools.lru_cache(maxsize=None)
def table(style, strict=True, v_to_u=False, five=False):
    """Every syllable of the library's list written in style, by syllable number."""
    style = Style(style)
    marks, tones, zhuyin = _library()
    # Interned: the tones of one spelling share one str where the style has no tones.
    return tuple(sys.intern(write(style, m, t, z, strict, v_to_u, five)) for m, t, z in zip(marks, tones, zhuyin))
