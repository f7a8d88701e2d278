import enum
from os import PathLike
from typing import IO, Callable, Literal, overload

from ._native import Converter as Converter

__version__: str

_StyleName = Literal["toneless", "initials", "tone_marks", "tone_numbers", "zhuyin"]
_Path = str | bytes | PathLike[str] | PathLike[bytes]
_Errors = Literal["default", "ignore", "replace", "exception"] | Callable[[str], str | list[str] | None]

class Style(enum.IntEnum):
    NORMAL = 0
    TONE = 1
    TONE2 = 2
    INITIALS = 3
    FIRST_LETTER = 4
    FINALS = 5
    FINALS_TONE = 6
    FINALS_TONE2 = 7
    TONE3 = 8
    FINALS_TONE3 = 9
    BOPOMOFO = 10
    BOPOMOFO_FIRST = 11

NORMAL: Style
TONE: Style
TONE2: Style
TONE3: Style
INITIALS: Style
FIRST_LETTER: Style
FINALS: Style
FINALS_TONE: Style
FINALS_TONE2: Style
FINALS_TONE3: Style
BOPOMOFO: Style
BOPOMOFO_FIRST: Style

def pinyin(
    hans: str | list[str],
    style: Style | int = ...,
    heteronym: bool = False,
    errors: _Errors = "default",
    strict: bool = True,
    v_to_u: bool = False,
    neutral_tone_with_five: bool = False,
    tone_sandhi: bool = False,
) -> list[list[str]]: ...
def lazy_pinyin(
    hans: str | list[str],
    style: Style | int = ...,
    errors: _Errors = "default",
    strict: bool = True,
    v_to_u: bool = False,
    neutral_tone_with_five: bool = False,
    tone_sandhi: bool = False,
) -> list[str]: ...
def slug(
    hans: str | list[str],
    style: Style | int = ...,
    heteronym: bool = False,
    separator: str = "-",
    errors: _Errors = "default",
    strict: bool = True,
) -> str: ...
@overload
def convert(
    text: str,
    *,
    style: _StyleName = "toneless",
    per_character: bool = False,
    gbk: bool = False,
    sandhi: bool = False,
    names: bool = False,
    all_readings: bool = False,
    question_marks: bool = False,
    keep_symbols: bool = False,
    max_length: int | None = None,
) -> str: ...
@overload
def convert(
    text: bytes | bytearray | memoryview,
    *,
    style: _StyleName = "toneless",
    per_character: bool = False,
    gbk: bool = False,
    sandhi: bool = False,
    names: bool = False,
    all_readings: bool = False,
    question_marks: bool = False,
    keep_symbols: bool = False,
    max_length: int | None = None,
) -> bytes: ...
def convert_file(
    src: _Path | IO[bytes],
    dst: _Path | IO[bytes],
    *,
    style: _StyleName = "toneless",
    per_character: bool = False,
    gbk: bool = False,
    sandhi: bool = False,
    names: bool = False,
    all_readings: bool = False,
    question_marks: bool = False,
    keep_symbols: bool = False,
    max_length: int | None = None,
) -> None: ...
