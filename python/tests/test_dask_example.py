"""examples/dask_corpus.py on a local cluster of 2 worker processes: the files it writes are
byte for byte those hanzi2pinyin writes."""

import os
import subprocess
import sys

import pytest

from conftest import ROOT

pytestmark = pytest.mark.dask


def test_dask_corpus_is_hanzi2pinyin(tmp_path, hanzi2pinyin, mixed_bytes, sentence_list):
    pytest.importorskip("dask.bag")
    pytest.importorskip("distributed")
    in_dir = tmp_path / "in"
    (in_dir / "more").mkdir(parents=True)
    files = {
        "mixed.txt": mixed_bytes,
        "sentences.txt": "\n".join(sentence_list).encode() + b"\n",
        "big.txt": mixed_bytes * 400,  # a few MB, in many blocks
        "empty.txt": b"",
        "more/names.txt": "欧阳修\n单雄信\n尉迟恭".encode(),
        "more/crlf.txt": "银行\r\n行长\r\n".encode(),
    }
    for name, data in files.items():
        (in_dir / name).write_bytes(data)
    for options, args in [([], []), (["--style", "tone_marks", "--sandhi", "--keep-symbols"],
                                     ["--tones", "marks", "--sandhi", "--keep-symbols"])]:
        out_dir = tmp_path / ("out" + "".join(options))
        done = subprocess.run([sys.executable, str(ROOT / "examples" / "dask_corpus.py"), str(in_dir), str(out_dir),
                               "--workers", "2", *options], capture_output=True, text=True, timeout=300,
                              env=dict(os.environ))
        assert done.returncode == 0, done.stderr
        assert "6 files" in done.stdout and "on 2 workers" in done.stdout, done.stdout
        for name in files:
            assert (out_dir / name).read_bytes() == hanzi2pinyin(args, files=[in_dir / name]), name
