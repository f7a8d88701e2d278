"""Tolvia 汉字转拼音: Chinese text to Hanyu Pinyin, read in context, at native speed.

Two ways in:

The common Python pinyin calls, with this library's readings:

>>> from tolvia_pinyin import pinyin, lazy_pinyin, Style
>>> lazy_pinyin('重庆银行的行长')
['chong', 'qing', 'yin', 'hang', 'de', 'hang', 'zhang']
>>> pinyin('中心', style=Style.TONE3)
[['zhong1'], ['xin1']]

And the conversion of the hanzi2pinyin command line, the same options giving the same result:

>>> from tolvia_pinyin import convert, Converter
>>> convert('汉字转拼音')
'han zi zhuan pin yin'
>>> convert('你好', style='tone_marks', sandhi=True)
'ní hǎo'
>>> Converter(style='tone_numbers').convert_file('in.txt', 'out.txt')  # doctest: +SKIP

Every call releases the GIL while it reads, so threads convert side by side.
"""

from . import _native
from ._compat import lazy_pinyin, pinyin, slug
from ._native import Converter
from ._styles import Style

__version__ = _native.version()

# The styles as names of the module too: tolvia_pinyin.TONE3 is Style.TONE3.
NORMAL = Style.NORMAL
TONE = Style.TONE
TONE2 = Style.TONE2
TONE3 = Style.TONE3
INITIALS = Style.INITIALS
FIRST_LETTER = Style.FIRST_LETTER
FINALS = Style.FINALS
FINALS_TONE = Style.FINALS_TONE
FINALS_TONE2 = Style.FINALS_TONE2
FINALS_TONE3 = Style.FINALS_TONE3
BOPOMOFO = Style.BOPOMOFO
BOPOMOFO_FIRST = Style.BOPOMOFO_FIRST

__all__ = [
    "BOPOMOFO", "BOPOMOFO_FIRST", "Converter", "FINALS", "FINALS_TONE", "FINALS_TONE2", "FINALS_TONE3",
    "FIRST_LETTER", "INITIALS", "NORMAL", "Style", "TONE", "TONE2", "TONE3", "convert", "convert_file",
    "lazy_pinyin", "pinyin", "slug",
]


def convert(text, *, style="toneless", per_character=False, gbk=False, sandhi=False, names=False,
            all_readings=False, question_marks=False, keep_symbols=False, max_length=None):
    """Converts text as hanzi2pinyin does with the same options: line by line, each line read in
    context, line breaks kept. A str gives a str; bytes (UTF-8, or GBK with gbk=True) give the
    bytes hanzi2pinyin writes.

    >>> convert('重庆银行的行长')
    'chong qing yin hang de hang zhang'
    >>> convert('重庆银行的行长', per_character=True)
    'zhong qing yin hang de hang zhang'
    >>> convert('一个', style='tone_marks', sandhi=True)
    'yí gè'
    >>> convert('行', all_readings=True)
    'xing/hang/heng'

    style: 'toneless' (default; ü as v), 'initials', 'tone_marks', 'tone_numbers' (neutral
    tone 5) or 'zhuyin' (hanzi2pinyin --initials, --tones marks, --tones numbers, --zhuyin).
    per_character (--per-character), gbk (--gbk: bytes are GBK), sandhi (--sandhi), names
    (--names), all_readings (--all-readings), question_marks (--question-marks), keep_symbols
    (--keep-symbols), max_length (--max-length N, bytes per line; None: no limit).

    Raises TypeError for anything but str or bytes-like, ValueError for options that do not go
    together. See Converter to keep options for many calls.
    """
    return Converter(style=style, per_character=per_character, gbk=gbk, sandhi=sandhi, names=names,
                     all_readings=all_readings, question_marks=question_marks, keep_symbols=keep_symbols,
                     max_length=max_length).convert(text)


def convert_file(src, dst, *, style="toneless", per_character=False, gbk=False, sandhi=False, names=False,
                 all_readings=False, question_marks=False, keep_symbols=False, max_length=None):
    """Converts the file src into the file dst exactly as `hanzi2pinyin [options] src > dst`
    does, in memory that does not grow with the file. src and dst are paths or files open in
    binary mode. The options are convert()'s.

    >>> convert_file('news.txt', 'news.pinyin.txt', style='tone_marks')  # doctest: +SKIP
    """
    Converter(style=style, per_character=per_character, gbk=gbk, sandhi=sandhi, names=names,
              all_readings=all_readings, question_marks=question_marks, keep_symbols=keep_symbols,
              max_length=max_length).convert_file(src, dst)
