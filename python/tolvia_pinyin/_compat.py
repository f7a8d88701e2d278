"""pinyin(), lazy_pinyin() and slug(): the calls of the common Python pinyin API, with this
library's readings (each character read in the context of its words)."""

from . import _native, _styles
from ._styles import Style

_KEEP, _DROP, _MARK = 0, 1, 2


def _texts(hans, call):
    if isinstance(hans, str):
        return (hans,)
    if isinstance(hans, (list, tuple)):
        for k, text in enumerate(hans):
            if not isinstance(text, str):
                raise TypeError(f"{call}() takes a str or a list of str; item {k} is {type(text).__name__}")
        return hans
    hint = " (decode bytes first: data.decode('utf-8'))" if isinstance(hans, (bytes, bytearray)) else ""
    raise TypeError(f"{call}() takes a str or a list of str, not {type(hans).__name__}{hint}")


def _replacement(errors, run):
    """What stands for a run of characters without pinyin: a list of str."""
    if errors == "replace":
        return ["".join(format(ord(c), "x") for c in run)]
    if errors == "exception":
        raise ValueError(f"no pinyin for {run!r}")
    result = errors(run)
    if result is None:
        return []
    if isinstance(result, str):
        return [result] if result else []
    return [str(item) for item in result]


def _items(call, hans, style, heteronym, errors, strict, v_to_u, five, sandhi, nested):
    texts = _texts(hans, call)
    table = _styles.table(Style(style), bool(strict), bool(v_to_u), bool(five))
    if errors == "default":
        runs = _KEEP
    elif errors == "ignore":
        runs = _DROP
    elif errors in ("replace", "exception") or callable(errors):
        runs = _MARK
    else:
        raise ValueError(f"errors must be 'default', 'ignore', 'replace', 'exception' or a callable, not {errors!r}")
    result = []
    for text in texts:
        items = _native.read_items(text, table, runs, bool(sandhi), nested, bool(heteronym))
        if runs == _MARK:
            items, places = items
            # Each run's replacement in the order of the text, put in place from the end, so
            # that the places before stay where they are.
            replacements = [_replacement(errors, items[place][0] if nested else items[place]) for place in places]
            for place, new in zip(reversed(places), reversed(replacements)):
                items[place : place + 1] = [[item] for item in new] if nested else new
        if len(texts) == 1:
            return items
        result.extend(items)
    return result


def pinyin(hans, style=Style.TONE, heteronym=False, errors="default", strict=True, v_to_u=False,
           neutral_tone_with_five=False, tone_sandhi=False):
    """The pinyin of each Chinese character, as a list of lists.

    >>> pinyin('中心')
    [['zhōng'], ['xīn']]
    >>> pinyin('银行行长', style=Style.TONE3)
    [['yin2'], ['hang2'], ['hang2'], ['zhang3']]
    >>> pinyin('中心', heteronym=True)
    [['zhōng', 'zhòng'], ['xīn', 'xin']]

    hans: a str, or a list of str already cut into words (each read on its own).
    style: a Style (or its number); heteronym: each character's every reading, the one read in
    context first. errors: what becomes of each run of characters without pinyin (letters,
    digits, symbols): 'default' keeps it as one item as it stands, 'ignore' drops it, 'replace'
    writes the hex code of each character, 'exception' raises ValueError, and a callable takes the
    run and returns a str, a list of str or None. strict: y and w are no initials and finals are
    written as the Scheme for the Chinese Phonetic Alphabet has them (INITIALS and FINALS styles).
    v_to_u: ü, not v, where the style has no tone marks. neutral_tone_with_five: 5 for the neutral
    tone in the styles with numbers. tone_sandhi: the tone changes of reading aloud.
    """
    return _items("pinyin", hans, style, heteronym, errors, strict, v_to_u, neutral_tone_with_five, tone_sandhi,
                  nested=True)


def lazy_pinyin(hans, style=Style.NORMAL, errors="default", strict=True, v_to_u=False,
                neutral_tone_with_five=False, tone_sandhi=False):
    """The pinyin of each Chinese character, as a list of str (one reading each).

    >>> lazy_pinyin('重庆银行的行长')
    ['chong', 'qing', 'yin', 'hang', 'de', 'hang', 'zhang']
    >>> lazy_pinyin('你好abc，世界', style=Style.TONE3)
    ['ni3', 'hao3', 'abc，', 'shi4', 'jie4']
    >>> lazy_pinyin('你好', style=Style.TONE2, tone_sandhi=True)
    ['ni2', 'ha3o']

    The options are pinyin()'s; the style is Style.NORMAL unless given.
    """
    return _items("lazy_pinyin", hans, style, False, errors, strict, v_to_u, neutral_tone_with_five, tone_sandhi,
                  nested=False)


def slug(hans, style=Style.NORMAL, heteronym=False, separator="-", errors="default", strict=True):
    """The pinyin joined into one str by separator.

    >>> slug('中国人')
    'zhong-guo-ren'
    >>> slug('中国人', separator=' ', style=Style.TONE)
    'zhōng guó rén'

    With heteronym=True every reading of each character is joined.
    """
    return separator.join(item for readings in pinyin(hans, style, heteronym, errors, strict) for item in readings)
