"""pinyin(), lazy_pinyin(), slug() and Style: the shapes, styles and options of the common
Python pinyin API, with our readings."""

import pytest

import tolvia_pinyin
from tolvia_pinyin import Style, convert, lazy_pinyin, pinyin, slug
from tolvia_pinyin import _native, _styles

S = Style
STYLES = [S.NORMAL, S.TONE, S.TONE2, S.TONE3, S.INITIALS, S.FIRST_LETTER, S.FINALS, S.FINALS_TONE, S.FINALS_TONE2,
          S.FINALS_TONE3]

# One syllable as the library writes it with tone marks, its tone, and how each style writes
# it (strict=True, v_to_u=False, neutral_tone_with_five=False), in the order of STYLES.
SYLLABLES = [
    ("zhōng", 1, ["zhong", "zhōng", "zho1ng", "zhong1", "zh", "z", "ong", "ōng", "o1ng", "ong1"]),
    ("lǜ", 4, ["lv", "lǜ", "lv4", "lv4", "l", "l", "v", "ǜ", "v4", "v4"]),
    ("lüè", 4, ["lve", "lüè", "lve4", "lve4", "l", "l", "ve", "üè", "ve4", "ve4"]),
    ("yī", 1, ["yi", "yī", "yi1", "yi1", "", "y", "i", "ī", "i1", "i1"]),
    ("yǔ", 3, ["yu", "yǔ", "yu3", "yu3", "", "y", "v", "ǚ", "v3", "v3"]),
    ("yuán", 2, ["yuan", "yuán", "yua2n", "yuan2", "", "y", "van", "üán", "va2n", "van2"]),
    ("yǒu", 3, ["you", "yǒu", "yo3u", "you3", "", "y", "iou", "iǒu", "io3u", "iou3"]),
    ("wèi", 4, ["wei", "wèi", "we4i", "wei4", "", "w", "uei", "uèi", "ue4i", "uei4"]),
    ("wǔ", 3, ["wu", "wǔ", "wu3", "wu3", "", "w", "u", "ǔ", "u3", "u3"]),
    ("jū", 1, ["ju", "jū", "ju1", "ju1", "j", "j", "v", "ǖ", "v1", "v1"]),
    ("xué", 2, ["xue", "xué", "xue2", "xue2", "x", "x", "ve", "üé", "ve2", "ve2"]),
    ("guī", 1, ["gui", "guī", "gui1", "gui1", "g", "g", "uei", "uēi", "ue1i", "uei1"]),
    ("niú", 2, ["niu", "niú", "niu2", "niu2", "n", "n", "iou", "ióu", "io2u", "iou2"]),
    ("lùn", 4, ["lun", "lùn", "lu4n", "lun4", "l", "l", "uen", "uèn", "ue4n", "uen4"]),
    ("zhī", 1, ["zhi", "zhī", "zhi1", "zhi1", "zh", "z", "i", "ī", "i1", "i1"]),
    ("ér", 2, ["er", "ér", "e2r", "er2", "", "e", "er", "ér", "e2r", "er2"]),
    ("le", 5, ["le", "le", "le", "le", "l", "l", "e", "e", "e", "e"]),
    ("ń", 2, ["n", "ń", "n2", "n2", "", "n", "n", "ń", "n2", "n2"]),
    ("hm̄", 1, ["hm", "hm̄", "hm1", "hm1", "h", "h", "m", "m̄", "m1", "m1"]),
]


@pytest.mark.parametrize("marked,tone,expected", SYLLABLES, ids=[s[0] for s in SYLLABLES])
def test_each_style_writes_a_syllable(marked, tone, expected):
    assert [_styles.write(style, marked, tone) for style in STYLES] == expected


# Switches that change a style: (syllable, tone, style, switches, expected).
SWITCHES = [
    ("lǜ", 4, S.NORMAL, {"v_to_u": True}, "lü"),
    ("lüè", 4, S.TONE2, {"v_to_u": True}, "lüe4"),
    ("lǜ", 4, S.TONE3, {"v_to_u": True}, "lü4"),
    ("jū", 1, S.FINALS, {"v_to_u": True}, "ü"),
    ("lǜ", 4, S.TONE, {"v_to_u": False}, "lǜ"),  # tone marks write ü in any case
    ("le", 5, S.TONE2, {"five": True}, "le5"),
    ("le", 5, S.TONE3, {"five": True}, "le5"),
    ("shang", 5, S.TONE2, {"five": True}, "sha5ng"),
    ("le", 5, S.FINALS_TONE3, {"five": True}, "e5"),
    ("le", 5, S.TONE, {"five": True}, "le"),
    ("yǔ", 3, S.INITIALS, {"strict": False}, "y"),
    ("yǔ", 3, S.FINALS, {"strict": False}, "u"),
    ("wèi", 4, S.FINALS_TONE, {"strict": False}, "èi"),
    ("jū", 1, S.FINALS, {"strict": False}, "u"),
    ("guī", 1, S.FINALS_TONE, {"strict": False}, "uī"),
    ("niú", 2, S.FINALS_TONE3, {"strict": False}, "iu2"),
    ("yuán", 2, S.FINALS, {"strict": False}, "uan"),
    ("zhōng", 1, S.BOPOMOFO, {}, "ㄓㄨㄥ"),
]


@pytest.mark.parametrize("marked,tone,style,switches,expected", SWITCHES)
def test_switches_change_a_style(marked, tone, style, switches, expected):
    zhuyin = "ㄓㄨㄥ" if marked == "zhōng" else ""
    assert _styles.write(style, marked, tone, zhuyin, **switches) == expected


def test_every_syllable_of_the_library_is_written_consistently():
    marks = _native.syllable_texts("tone_marks")
    numbers = _native.syllable_texts("tone_numbers")
    zhuyin = _native.syllable_texts("zhuyin")
    tones = _native.syllable_tones()
    assert len(marks) == _native.syllable_count() > 2000
    for k in range(1, len(marks)):
        letters = _styles.plain(marks[k])
        # The tone mark stands where the rule that TONE2 and FINALS_TONE follow puts it.
        if tones[k] in (1, 2, 3, 4) and _styles.mark_index(letters) is not None:
            assert _styles.with_mark(letters, tones[k]) == marks[k]
        # TONE3 with fives is the library's tone numbers, with v for ü throughout.
        assert _styles.table(S.TONE3, True, False, True)[k] == numbers[k].replace("ue", "ve") if "ü" in marks[k] \
            else _styles.table(S.TONE3, True, False, True)[k] == numbers[k]
        assert _styles.table(S.BOPOMOFO)[k] == zhuyin[k]
        # Initial and final make up the syllable when y and w count as initials.
        initial, final = _styles.split(letters, strict=False)
        assert initial + final == letters


# Whole texts: readings of the README, in the shapes of the API.
TEXTS = [
    (lazy_pinyin, "重庆银行的行长", {}, ["chong", "qing", "yin", "hang", "de", "hang", "zhang"]),
    (lazy_pinyin, "行走", {}, ["xing", "zou"]),
    (pinyin, "银行行长", {}, [["yín"], ["háng"], ["háng"], ["zhǎng"]]),
    (pinyin, "银行行长", {"style": S.TONE3}, [["yin2"], ["hang2"], ["hang2"], ["zhang3"]]),
    (pinyin, "银行行长", {"style": 8}, [["yin2"], ["hang2"], ["hang2"], ["zhang3"]]),
    (lazy_pinyin, "你好", {"style": S.TONE2, "tone_sandhi": True}, ["ni2", "ha3o"]),
    (lazy_pinyin, "你好", {"style": S.TONE2}, ["ni3", "ha3o"]),
    (lazy_pinyin, "一个", {"style": S.TONE, "tone_sandhi": True}, ["yí", "gè"]),
    (lazy_pinyin, "中心", {"style": S.FIRST_LETTER}, ["z", "x"]),
    (lazy_pinyin, "中心", {"style": S.BOPOMOFO_FIRST}, ["ㄓ", "ㄒ"]),
    (lazy_pinyin, "", {}, []),
    (pinyin, "", {}, []),
    (lazy_pinyin, "abc 123", {}, ["abc 123"]),
    (pinyin, "abc", {}, [["abc"]]),
    (lazy_pinyin, "iPhone发布", {}, ["iPhone", "fa", "bu"]),
]


@pytest.mark.parametrize("call,text,options,expected", TEXTS)
def test_whole_texts(call, text, options, expected):
    assert call(text, **options) == expected


# What becomes of each run of characters without pinyin.
ERRORS = [
    ("default", ["ni", "hao", "☆☆，abc ", "shi", "jie"]),
    ("ignore", ["ni", "hao", "shi", "jie"]),
    ("replace", ["ni", "hao", "26062606ff0c61626320", "shi", "jie"]),
    (lambda run: run.upper(), ["ni", "hao", "☆☆，ABC ", "shi", "jie"]),
    (lambda run: list(run.strip()), ["ni", "hao", "☆", "☆", "，", "a", "b", "c", "shi", "jie"]),
    (lambda run: None, ["ni", "hao", "shi", "jie"]),
    (lambda run: "", ["ni", "hao", "shi", "jie"]),
]


@pytest.mark.parametrize("errors,expected", ERRORS)
def test_errors(errors, expected):
    assert lazy_pinyin("你好☆☆，abc 世界", errors=errors) == expected
    assert pinyin("你好☆☆，abc 世界", style=S.NORMAL, errors=errors) == [[item] for item in expected]


def test_errors_exception_and_unknown():
    with pytest.raises(ValueError, match="☆"):
        lazy_pinyin("你好☆", errors="exception")
    assert lazy_pinyin("你好", errors="exception") == ["ni", "hao"]
    with pytest.raises(ValueError, match="errors must be"):
        lazy_pinyin("你好", errors="strict")


def test_runs_at_either_end_and_between_lists():
    assert lazy_pinyin("«重庆»") == ["«", "chong", "qing", "»"]
    # A list is text already cut into words: each read on its own, runs never joined across.
    words = ["重庆", "!", "?", "银行", "行长"]
    assert lazy_pinyin(words) == ["chong", "qing", "!", "?", "yin", "hang", "hang", "zhang"]
    assert lazy_pinyin(words) == [item for word in words for item in lazy_pinyin(word)]
    assert pinyin(("银行", "行长"), style=S.TONE3) == [["yin2"], ["hang2"], ["hang2"], ["zhang3"]]


def test_heteronym_lists_every_reading_the_one_in_context_first():
    result = pinyin("银行行长", heteronym=True)
    assert [readings[0] for readings in result] == ["yín", "háng", "háng", "zhǎng"]
    hang, zhang = result[1], result[3]
    assert "xíng" in hang and "cháng" in zhang
    for readings in result:
        assert len(readings) == len(set(readings))
    # Each writing once: the tones of one spelling are one reading where the style has no tones.
    normal = pinyin("行", heteronym=True, style=S.NORMAL)[0]
    assert normal[0] == "xing" and "hang" in normal and len(normal) == len(set(normal))
    assert pinyin("行", heteronym=True, style=S.TONE)[0] == [
        _native.syllable_texts("tone_marks")[s] for s in _native.readings("行")]


def test_slug():
    assert slug("中国人") == "zhong-guo-ren"
    assert slug("中国人", separator=" ", style=S.TONE) == "zhōng guó rén"
    assert slug("银行", separator="_", style=S.FIRST_LETTER) == "y_h"
    assert slug("行", heteronym=True) == "-".join(pinyin("行", style=S.NORMAL, heteronym=True)[0])


def test_styles_as_names_of_the_module():
    for style in Style:
        assert getattr(tolvia_pinyin, style.name) is style
    assert int(S.TONE3) == 8 and int(S.BOPOMOFO) == 10
    with pytest.raises(ValueError):
        lazy_pinyin("中", style=99)


def test_readings_are_those_of_convert(sentence_list):
    """lazy_pinyin reads as convert() and hanzi2pinyin read: the zhuyin of each sentence's
    characters (the non-ASCII words of convert's zhuyin), with and without sandhi."""
    for sandhi in (False, True):
        for sentence in sentence_list:
            expected = [w for w in convert(sentence, style="zhuyin", sandhi=sandhi).split() if not w.isascii()]
            assert lazy_pinyin(sentence, style=S.BOPOMOFO, errors="ignore", tone_sandhi=sandhi) == expected, sentence
