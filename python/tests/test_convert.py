"""convert(), convert_file() and Converter: hanzi2pinyin's conversion, byte for byte."""

import concurrent.futures
import doctest
import io
import multiprocessing
import pickle
import re

import pytest

import tolvia_pinyin
from conftest import ROOT
from tolvia_pinyin import Converter, convert, convert_file

# The same options for both: (keyword arguments, command-line arguments).
OPTIONS = [
    ({}, []),
    ({"per_character": True}, ["--per-character"]),
    ({"style": "initials"}, ["--initials"]),
    ({"per_character": True, "style": "initials", "keep_symbols": True}, ["--per-character", "--initials", "--keep-symbols"]),
    ({"style": "tone_marks"}, ["--tones", "marks"]),
    ({"style": "tone_numbers", "sandhi": True}, ["--tones", "numbers", "--sandhi"]),
    ({"style": "zhuyin", "keep_symbols": True}, ["--zhuyin", "--keep-symbols"]),
    ({"question_marks": True, "keep_symbols": True}, ["--question-marks", "--keep-symbols"]),
    ({"all_readings": True}, ["--all-readings"]),
    ({"names": True, "style": "tone_marks"}, ["--names", "--tones", "marks"]),
    ({"max_length": 37, "keep_symbols": True}, ["--max-length", "37", "--keep-symbols"]),
    ({"max_length": 0}, ["--max-length", "0"]),
]
IDS = [" ".join(args) or "default" for _, args in OPTIONS]


@pytest.mark.parametrize("options,args", OPTIONS, ids=IDS)
def test_convert_is_hanzi2pinyin(hanzi2pinyin, mixed_bytes, options, args):
    expected = hanzi2pinyin(args, mixed_bytes)
    assert expected  # the text gives lines, so the comparison compares something
    assert convert(mixed_bytes, **options) == expected
    assert convert(bytearray(mixed_bytes), **options) == expected
    assert convert(memoryview(mixed_bytes), **options) == expected
    # A str read from the same bytes with surrogateescape: its lone surrogates are those bytes.
    text = mixed_bytes.decode("utf-8", "surrogateescape")
    assert convert(text, **options).encode("utf-8", "surrogateescape") == expected


@pytest.mark.parametrize("options,args", OPTIONS[:8], ids=IDS[:8])
def test_convert_file_is_hanzi2pinyin(hanzi2pinyin, mixed_bytes, tmp_path, options, args):
    src = tmp_path / "in.txt"
    src.write_bytes(mixed_bytes * 50)
    expected = hanzi2pinyin(args, files=[src])
    convert_file(src, tmp_path / "out.txt", **options)
    assert (tmp_path / "out.txt").read_bytes() == expected
    # Files open in binary mode, and str paths.
    out = io.BytesIO()
    with open(src, "rb") as f:
        Converter(**options).convert_file(f, out)
    assert out.getvalue() == expected
    Converter(**options).convert_file(str(src), str(tmp_path / "out2.txt"))
    assert (tmp_path / "out2.txt").read_bytes() == expected


def test_gbk(hanzi2pinyin, sentence_list):
    data = "\n".join(sentence_list[:100] + ["ＡＢＣ，①②【银行】", "abc 123"]).encode("gbk", "replace")
    for options, args in [({}, []), ({"per_character": True, "keep_symbols": True}, ["--per-character", "--keep-symbols"]),
                          ({"style": "tone_marks", "keep_symbols": True}, ["--tones", "marks", "--keep-symbols"])]:
        expected = hanzi2pinyin(["--gbk", *args], data)
        assert convert(data, gbk=True, **options) == expected
        out = io.BytesIO()
        convert_file(io.BytesIO(data), out, gbk=True, **options)
        assert out.getvalue() == expected
    # A str is Unicode whatever gbk says.
    assert convert("银行行长", gbk=True) == "yin hang hang zhang"


# Line by line: each line on its own, its break kept as it stands.
LINES = [
    ("汉字转拼音", "han zi zhuan pin yin"),
    ("汉字\n转拼音\n", "han zi\nzhuan pin yin\n"),
    ("银行\r\n行长\r\n", "yin hang\r\nhang zhang\r\n"),
    ("\n\n重庆\n", "\n\nchong qing\n"),
    ("  银行，行长。  ", "yin hang  hang zhang"),  # as hanzi2pinyin: the dropped comma leaves its space
    ("iPhone发布了2024款", "iPhone fa bu le 2024 kuan"),
    ("", ""),
]


@pytest.mark.parametrize("text,expected", LINES)
def test_lines(text, expected):
    assert convert(text) == expected
    assert convert(text.encode()) == expected.encode()


def test_max_length_cuts_each_line_never_inside_a_character():
    assert convert("银行行长\n重庆银行", max_length=8) == "yin hang\nchong qi"
    marked = convert("银行行长", style="tone_marks", max_length=4)
    assert marked == "yín" and len(marked.encode()) <= 4
    assert convert("银行", max_length=10**30) == "yin hang"


# Options that do not go together, and options of the wrong kind.
BAD_OPTIONS = [
    ({"style": "pinyin"}, ValueError, "style must be one of"),
    ({"per_character": True, "style": "tone_marks"}, ValueError, "per_character=True reads the fixed table"),
    ({"per_character": True, "all_readings": True}, ValueError, "all_readings=True needs the reading in context"),
    ({"per_character": True, "names": True}, ValueError, "names=True needs the reading in context"),
    ({"names": True, "all_readings": True}, ValueError, "one reading per character"),
    ({"max_length": -1}, ValueError, "0 or more"),
    ({"max_length": "12"}, TypeError, "max_length must be an int"),
    ({"max_length": 1.5}, TypeError, "max_length must be an int"),
    ({"max_length": True}, TypeError, "max_length must be an int"),
    ({"colour": True}, TypeError, "colour"),
]


@pytest.mark.parametrize("options,error,message", BAD_OPTIONS)
def test_bad_options(options, error, message):
    with pytest.raises(error, match=message):
        Converter(**options)
    with pytest.raises(error, match=message):
        convert("银行", **options)


def test_converter_settings_repr_equality():
    c = Converter(style="tone_marks", sandhi=True, max_length=80)
    assert repr(c) == "Converter(style='tone_marks', sandhi=True, max_length=80)"
    assert repr(Converter()) == "Converter()"
    assert eval(repr(c), {"Converter": Converter}) == c
    assert c != Converter(style="tone_marks")
    assert hash(c) == hash(Converter(style="tone_marks", sandhi=True, max_length=80))
    assert c.settings["style"] == "tone_marks" and c.settings["max_length"] == 80
    assert c("你好") == c.convert("你好") == "ní hǎo"
    with pytest.raises(TypeError):
        Converter("tone_marks")  # the options are keywords


def test_converter_pickles(sentence_list):
    c = Converter(style="tone_numbers", keep_symbols=True, max_length=200)
    copy = pickle.loads(pickle.dumps(c))
    assert copy == c
    assert copy.convert("\n".join(sentence_list)) == c.convert("\n".join(sentence_list))
    with pytest.raises(RuntimeError, match="another version"):
        Converter.__new__(Converter).__setstate__((99, {}))


def test_converter_travels_to_worker_processes(sentence_list):
    c = Converter(style="tone_marks", sandhi=True)
    expected = [c.convert(s) for s in sentence_list[:40]]
    with concurrent.futures.ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("spawn")) as pool:
        assert list(pool.map(c.convert, sentence_list[:40], chunksize=10)) == expected


def test_documented_examples_hold():
    """Every example in the docstrings gives what it says (the file examples are skipped)."""
    from tolvia_pinyin import _compat

    for module in (tolvia_pinyin, _compat):
        failed, attempted = doctest.testmod(module, optionflags=doctest.ELLIPSIS)
        assert failed == 0 and attempted > 3
    runner = doctest.DocTestRunner()
    finder = doctest.DocTestFinder()
    examples = 0
    for obj in (Converter, Converter.__init__, Converter.convert, Converter.convert_file):
        for test in finder.find(obj.__doc__ or "", "Converter", globs={"Converter": Converter}):
            runner.run(test)
            examples += len(test.examples)
    assert runner.failures == 0 and examples >= 3
    # And the examples of docs/python.md's Python blocks.
    blocks = re.findall(r"```python\n(.*?)```", (ROOT / "docs" / "python.md").read_text(encoding="utf-8"), re.S)
    test = doctest.DocTestParser().get_doctest("\n".join(blocks), {}, "python.md", "docs/python.md", 0)
    assert len(test.examples) >= 4
    runner.run(test)
    assert runner.failures == 0


def test_help_shows_each_call_with_an_example():
    for call in (tolvia_pinyin.pinyin, tolvia_pinyin.lazy_pinyin, tolvia_pinyin.slug, convert, convert_file,
                 Converter, Converter.convert, Converter.convert_file):
        assert ">>> " in call.__doc__, call
