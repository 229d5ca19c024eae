"""docs/python.md's dask script, run as a user pastes it: a local cluster of
two worker processes over 10,000 texts gives the frame of one per_text call,
to the last bit."""
import os
import pathlib
import re
import subprocess
import sys

import numpy
import pandas
import pytest

import lexaret

DOCS = pathlib.Path(__file__).resolve().parents[2] / "docs" / "python.md"


def script():
    text = DOCS.read_text(encoding="utf-8")
    section = text[text.index("### A corpus on a cluster: dask"):]
    return re.search(r"```python\n(.*?)```", section, re.S).group(1)


def test_the_dask_script_gives_one_calls_frame(tmp_path):
    pytest.importorskip("dask.distributed")
    rng = numpy.random.default_rng(11)
    words = [f"w{k}" for k in range(2000)]
    texts = {f"essay {k}": " ".join(words[i] for i in rng.zipf(1.5, int(rng.integers(20, 400))) % 2000)
             for k in range(10_000)}
    corpus = tmp_path / "corpus.tsv"
    corpus.write_text("".join(f"{n}\t{t}\n" for n, t in texts.items()), encoding="utf-8")
    path = tmp_path / "per_text_dask.py"
    path.write_text(script(), encoding="utf-8")
    out = tmp_path / "out.tsv"
    # The worker processes import lexaret as this process did.
    found = str(pathlib.Path(lexaret.__file__).resolve().parents[1])
    env = {**os.environ, "WORKERS": "2", "PYTHONPATH": os.pathsep.join([found, os.environ.get("PYTHONPATH", "")])}
    done = subprocess.run([sys.executable, str(path), str(corpus), str(out)], cwd=tmp_path, capture_output=True,
                          text=True, timeout=600, env=env)
    assert done.returncode == 0, done.stderr[-3000:]
    got = pandas.read_csv(out, sep="\t", dtype={"name": str}, float_precision="round_trip", keep_default_na=False,
                          na_values=["NaN", ""])
    settings = re.search(r"SETTINGS = (dict\(.*?\))\n", script()).group(1)
    want = lexaret.per_text(texts, **eval(settings))
    assert list(got.columns) == list(want.columns)
    assert got["name"].tolist() == want["name"].tolist()
    for column in want.columns[1:]:
        a = want[column].to_numpy(dtype=float)
        b = got[column].to_numpy(dtype=float)
        assert a.tobytes() == b.tobytes(), column


def test_a_frame_of_partitions_has_the_meta_columns():
    settings = dict(lag=5, measures=["ttr", "mtld"])
    meta = lexaret.per_text_meta(**settings)
    assert list(meta.columns) == ["name", "tokens", "types", "hapax", "entropy", "ttr_mean", "ttr", "mtld"]
    frame = pandas.DataFrame({"id": ["a", "b"], "text": ["the cat saw the dog", "a b a b a b"]})
    rows = lexaret.per_text_frame(frame, name="id", **settings)
    assert list(rows.columns) == list(meta.columns) and (rows.dtypes == meta.dtypes).all()
    empty = lexaret.per_text_frame(frame.iloc[:0], name="id", **settings)
    assert len(empty) == 0 and list(empty.columns) == list(meta.columns)
    with pytest.raises(TypeError, match="frame"):
        lexaret.per_text_frame({"a": "b"})
