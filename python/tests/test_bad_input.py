"""Hostile input: a clear exception or the documented result, never a crash, memory bounded."""

import io
import os
import random
import subprocess
import sys
import textwrap
import threading

import pytest

from tolvia_pinyin import Converter, Style, convert, convert_file, lazy_pinyin, pinyin, slug


# Lone surrogates: in convert(), U+DC80..U+DCFF is the byte surrogateescape made it from, any other
# lone surrogate a byte that is not UTF-8, each the symbol "?"; in the pinyin calls, part of a run
# without pinyin, kept as it stands.
SURROGATES = [
    (convert, ("a\udc80b\ud800c",), {"keep_symbols": True}, "a?b?c"),
    (convert, ("中\ud800文",), {}, "zhong wen"),
    (convert, ("\udcff\udfff",), {"question_marks": True, "keep_symbols": True}, "??"),
    (convert, ("银\udce5\udc8f\udc91",), {}, "yin fa"),  # the bytes of 发, escaped one by one
    (lazy_pinyin, ("中\ud800文",), {}, ["zhong", "\ud800", "wen"]),
    (lazy_pinyin, ("\udc80\udc81中",), {}, ["\udc80\udc81", "zhong"]),
    (lazy_pinyin, ("中\ud800文",), {"errors": "ignore"}, ["zhong", "wen"]),
    (lazy_pinyin, ("中\ud800",), {"errors": "replace"}, ["zhong", "d800"]),
    (pinyin, ("\ud800",), {}, [["\ud800"]]),
]


@pytest.mark.parametrize("call,args,options,expected", SURROGATES)
def test_lone_surrogates(call, args, options, expected):
    assert call(*args, **options) == expected


def test_surrogateescape_round_trip_is_hanzi2pinyin(hanzi2pinyin):
    raw = "银行".encode() + b"\xe5\x8f" + "行长 ".encode() + b"\xff\x80\xfe" + "发布".encode()
    expected = hanzi2pinyin(["--keep-symbols", "--question-marks"], raw)
    text = raw.decode("utf-8", "surrogateescape")
    assert convert(text, keep_symbols=True, question_marks=True).encode("utf-8", "surrogateescape") == expected


# Where a str is expected: bytes, None, numbers, lists of the wrong things.
WRONG_TYPES = [
    (lazy_pinyin, b"\xe4\xb8\xad", TypeError, "decode bytes first"),
    (lazy_pinyin, None, TypeError, "not NoneType"),
    (pinyin, None, TypeError, "not NoneType"),
    (pinyin, 42, TypeError, "not int"),
    (slug, None, TypeError, "not NoneType"),
    (lazy_pinyin, ["中", None], TypeError, "item 1 is NoneType"),
    (pinyin, ["中", b"x"], TypeError, "item 1 is bytes"),
    (convert, None, TypeError, "takes a str, or bytes"),
    (convert, 42, TypeError, "not int"),
    (convert, ["中文"], TypeError, "not list"),
    (Converter().convert, None, TypeError, "not NoneType"),
]


@pytest.mark.parametrize("call,value,error,message", WRONG_TYPES)
def test_wrong_types(call, value, error, message):
    with pytest.raises(error, match=message):
        call(value)


def test_convert_file_errors(tmp_path):
    src = tmp_path / "in.txt"
    src.write_text("银行\n", encoding="utf-8")
    with pytest.raises(FileNotFoundError):
        convert_file(tmp_path / "missing.txt", tmp_path / "out.txt")
    with pytest.raises(FileNotFoundError):
        convert_file(src, tmp_path / "no-such-folder" / "out.txt")
    with open(src, encoding="utf-8") as text_file, pytest.raises(TypeError, match="binary mode"):
        convert_file(text_file, io.BytesIO())
    with pytest.raises(TypeError, match="reads a path or a binary file"):
        convert_file(42, tmp_path / "out.txt")
    with pytest.raises(TypeError, match="writes to a path or a binary file"):
        convert_file(src, None)
    # A failing destination: the error comes through.
    class Full(io.RawIOBase):
        def writable(self):
            return True

        def write(self, data):
            raise OSError(28, "No space left on device")

    with pytest.raises(OSError, match="No space left"):
        convert_file(src, Full())


def test_random_text_never_crashes():
    rng = random.Random(20261212)
    converters = [Converter(), Converter(per_character=True, keep_symbols=True, question_marks=True),
                  Converter(style="zhuyin", keep_symbols=True, max_length=50), Converter(gbk=True, keep_symbols=True)]
    for _ in range(300):
        text = "".join(chr(rng.choice([rng.randrange(0x20, 0x80), rng.randrange(0x4E00, 0x9FA6),
                                       rng.randrange(0xD800, 0xE000), rng.randrange(0x110000), 10, 13]))
                       for _ in range(rng.randrange(60)))
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(60)))
        for c in converters:
            assert isinstance(c.convert(text), str)
            assert isinstance(c.convert(data), bytes)
        items = lazy_pinyin(text, style=Style.TONE3)
        assert all(isinstance(item, str) and item for item in items)
        # Each character is one syllable or part of a run without pinyin, the runs in order.
        runs = []
        syllables = lazy_pinyin(text, errors=lambda run: runs.append(run))
        assert len(syllables) + sum(len(run) for run in runs) == len(text)
        at = 0
        for run in runs:
            at = text.index(run, at) + len(run)
        assert lazy_pinyin(text) == [readings[0] for readings in pinyin(text, style=Style.NORMAL)]


def test_one_converter_shared_by_8_threads(sentence_list):
    c = Converter(style="tone_marks", sandhi=True, keep_symbols=True)
    texts = ["\n".join(sentence_list[k::8]) for k in range(8)]
    expected = [c.convert(text) for text in texts]
    expected_items = [lazy_pinyin(text, style=Style.TONE3) for text in texts]
    results = [None] * 8
    barrier = threading.Barrier(8)

    def work(k):
        barrier.wait()
        results[k] = [(c.convert(texts[k]), lazy_pinyin(texts[k], style=Style.TONE3)) for _ in range(5)]

    threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(8):
        assert results[k] == [(expected[k], expected_items[k])] * 5


HUNDRED_MB = textwrap.dedent("""
    import resource, sys
    import tolvia_pinyin as t

    def peak():  # bytes
        return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024

    line = "重庆银行的行长 iPhone 2024，在记者会上宣布了新的发展计划。"
    lines = sys.argv[1] == "lines"
    n = 100_000_000 // len((line + "\\n" if lines else line).encode()) + 1
    text = (line + "\\n") * n if lines else line * n
    assert len(text.encode()) > 100_000_000
    before = peak()
    if sys.argv[2] == "convert":
        out = t.convert(text)
        grown = peak() - before
        if lines:
            assert out == (t.convert(line) + "\\n") * n
        else:
            one, two = t.convert(line), t.convert(line * 2)
            assert two.startswith(one) and two.endswith(one)
            assert out == two[len(one) : -len(one)].join([one] * n)
        # the result as bytes, then as a str: about twice its size, and nothing that grows with the text
        limit = 2 * len(out) + 64 * 2**20
    else:
        items = t.lazy_pinyin(text)
        grown = peak() - before
        one = t.lazy_pinyin(line + "\\n")
        assert items == one * n
        runs = n * sum(1 for item in one if not (item.isascii() and item.isalpha() and item.islower()))
        # the list's pointers and the runs' small str objects
        limit = 8 * len(items) + 100 * runs + 64 * 2**20
    print(f"{sys.argv[1]} {sys.argv[2]}: grew {grown / 2**20:.0f} MiB, limit {limit / 2**20:.0f} MiB")
    assert grown <= limit, (grown, limit)
""")


@pytest.mark.parametrize("shape,call", [("lines", "convert"), ("one-line", "convert"), ("lines", "lazy_pinyin")])
def test_a_100_mb_str_in_bounded_memory(shape, call):
    done = subprocess.run([sys.executable, "-c", HUNDRED_MB, shape, call], capture_output=True, text=True,
                          env=dict(os.environ), timeout=300)
    assert done.returncode == 0, done.stderr
    print(done.stdout)


def test_convert_file_streams_in_bounded_memory(tmp_path, hanzi2pinyin):
    src = tmp_path / "big.txt"
    line = "重庆银行的行长 iPhone 2024，在记者会上宣布了新的发展计划。"
    with open(src, "w", encoding="utf-8") as f:
        for _ in range(64):  # 64 MB: half of it one line without a break
            f.write(line * 16000 + ("\n" if _ % 2 else ""))
    script = textwrap.dedent("""
        import resource, sys
        import tolvia_pinyin as t
        before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        t.convert_file(sys.argv[1], sys.argv[2], style="tone_numbers")
        print((resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) // 1024)
    """)
    done = subprocess.run([sys.executable, "-c", script, str(src), str(tmp_path / "out.txt")], capture_output=True,
                          text=True, check=True)
    assert int(done.stdout) < 24, f"convert_file grew by {done.stdout.strip()} MiB"
    assert (tmp_path / "out.txt").read_bytes() == hanzi2pinyin(["--tones", "numbers"], files=[src])
