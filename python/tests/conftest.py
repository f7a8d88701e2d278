"""Shared fixtures of the Python module's tests.

Run from the build by ctest (PYTHONPATH=build/python, TOLVIA_HANZI2PINYIN set), or by hand:
    PYTHONPATH=build/python /usr/bin/python3 -m pytest python/tests
"""

import os
import pathlib
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def pytest_configure(config):
    config.addinivalue_line("markers", "dask: runs the Dask example on a local cluster (ctest python_dask_example)")


@pytest.fixture(scope="session")
def hanzi2pinyin():
    """Runs the command line: hanzi2pinyin(args, input_bytes) -> output bytes."""
    path = os.environ.get("TOLVIA_HANZI2PINYIN") or str(ROOT / "build" / "src" / "hanzi2pinyin")
    if not os.access(path, os.X_OK):
        pytest.skip(f"no hanzi2pinyin at {path} (set TOLVIA_HANZI2PINYIN)")

    def run(args, data=None, files=()):
        done = subprocess.run([path, *args, *map(str, files)], input=data, capture_output=True, check=True)
        return done.stdout

    run.path = path
    return run


def sentences():
    """The hand-read sentences of bench/sentences.tsv (news, technical prose, conversation,
    fiction, names): text full of polyphones."""
    rows = (ROOT / "bench" / "sentences.tsv").read_text(encoding="utf-8").splitlines()
    return [row.split("\t")[0] for row in rows if row and not row.startswith("#") and "\t" in row]


@pytest.fixture(scope="session")
def sentence_list():
    return sentences()


@pytest.fixture(scope="session")
def mixed_bytes(sentence_list):
    """Text of every kind hanzi2pinyin meets: the sentences, ASCII, full-width forms, symbols,
    CR LF and a lone CR, empty lines, bytes that are not UTF-8, no break at the end."""
    lines = [s.encode() for s in sentence_list[:200]]
    lines += [
        b"iPhone 15 \xe5\x8f\x91\xe5\xb8\x83\xe4\xba\x86 2024",  # 发布了
        "ＡＢＣ，１２３！【重庆】“银行” ①②".encode(),
        b"",
        b"\xff\xfe bad \x80 bytes \xe4\xb8",
        "一个人\r".encode(),
        "𠀀𪚥 😀 〇".encode(),
        b"\t  spaces  \t",
    ]
    return b"\r\n".join(lines[:5]) + b"\n" + b"\n".join(lines[5:]) + b"\r" + "行长".encode()
