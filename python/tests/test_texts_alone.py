"""A text's values are a function of the text and the settings alone: the same
bits alone, after a thousand others, in reversed order, in shards and on any
number of threads."""
import numpy
import pytest
import pandas

import lexaret

MEASURES = ["all", "mtld", "mtld-ma-bid", "mtld-ma-wrap", "msttr", "vocd-d"]


def corpus(count):
    rng = numpy.random.default_rng(7)
    words = [f"w{k}" for k in range(3000)]
    texts = {}
    for k in range(count):
        length = int(rng.integers(10, 900))
        texts[f"text {k:05d}"] = " ".join(words[i] for i in rng.zipf(1.4, length) % 3000)
    return texts


def same_bits(a, b):
    """Every column of two frames, row for row, to the last bit (NaN as NaN)."""
    assert list(a.columns) == list(b.columns)
    assert len(a) == len(b)
    for column in a.columns:
        x, y = a[column].to_numpy(), b[column].to_numpy()
        if x.dtype.kind == "f":
            assert x.tobytes() == y.tobytes(), column
        else:
            assert (x == y).all(), column


def test_a_texts_values_are_its_own_wherever_it_stands():
    texts = corpus(1200)
    names = list(texts)
    options = dict(lag=50, measures=MEASURES, jobs=1)
    whole = lexaret.per_text(texts, **options).set_index("name")

    # Alone, and after a thousand others.
    last = names[-1]
    same_bits(lexaret.per_text({last: texts[last]}, **options).set_index("name"), whole.loc[[last]])

    # In reversed order.
    backwards = lexaret.per_text({n: texts[n] for n in reversed(names)}, **options).set_index("name")
    same_bits(backwards.loc[names], whole)

    # In three shards, every third text each, put back together.
    shards = [lexaret.per_text({n: texts[n] for n in names[k::3]}, **options) for k in range(3)]
    same_bits(pandas.concat(shards).set_index("name").loc[names], whole)

    # On several threads, and on as many as the process may use.
    for jobs in (4, None):
        same_bits(lexaret.per_text(texts, **{**options, "jobs": jobs}).set_index("name"), whole)


def test_threads_keep_the_order_and_the_first_failure(tmp_path):
    texts = corpus(300)
    items = list(texts.values())
    bad = tmp_path / "bad.txt"
    bad.write_bytes(b"fine words \xff here")
    missing = tmp_path / "missing.txt"
    # Two bad inputs far apart: the earlier one is the error, on one thread or four.
    source = [t.split() for t in items[:100]] + [bad] + [t.split() for t in items[100:250]] + [missing] + [
        t.split() for t in items[250:]]
    messages = []
    for jobs in (1, 4):
        try:
            lexaret.per_text(source, lag=20, jobs=jobs)
        except lexaret.Error as error:
            messages.append(str(error))
    assert len(messages) == 2 and messages[0] == messages[1] and "bad.txt" in messages[0]


def test_series_frames_and_pairs_give_the_dicts_rows():
    texts = corpus(9000)  # more than one piece of the iterable road
    options = dict(lag=30, measures=["ttr", "hdd", "mtld"])
    want = lexaret.per_text(texts, **options)
    frame = pandas.DataFrame({"id": list(texts), "body": list(texts.values())})
    for source, extra in ((pandas.Series(texts), {}),
                          (frame, dict(text="body", name="id")),
                          (frame.set_index("id").rename(columns={"body": "text"}), {}),
                          (((n, t) for n, t in texts.items()), {})):
        got = lexaret.per_text(source, **options, **extra)
        same_bits(got.set_index("name"), want.set_index("name"))
    for source, extra, error, words in (
            (frame, dict(text="words"), ValueError, "text: the DataFrame has no column 'words'"),
            (frame, dict(text="body", name="who"), ValueError, "name: the DataFrame has no column 'who'"),
            (iter(["just a text"]), {}, TypeError, r"source\[0\]: an iterable source gives \(name, text\) pairs"),
            (iter([]), {}, ValueError, "no text in it"),
            ({"a": "b"}, dict(text="body"), TypeError, "text, name")):
        with pytest.raises(error, match=words):
            lexaret.per_text(source, **options, **extra)


def test_without_a_window_the_values_are_those_with_one():
    texts = corpus(1200)
    options = dict(lag=50, measures=MEASURES)
    with_window = lexaret.per_text(texts, jobs=1, **options)
    values = [c for c in with_window.columns if c not in ("types", "hapax", "entropy") and not c.endswith("_mean")]
    for jobs in (1, 4):
        without = lexaret.per_text(texts, window=False, jobs=jobs, **options)
        assert list(without.columns) == values
        same_bits(without, with_window[values])
    assert list(lexaret.per_text_meta(measures=["hdd", "mtld"], window=False).columns) == ["name", "tokens", "hdd",
                                                                                          "mtld"]
    frame = pandas.DataFrame({"text": list(texts.values())[:50]})
    same_bits(lexaret.per_text_frame(frame, window=False, **options), without.iloc[:50].assign(name=[str(k) for k in range(50)]))
    with pytest.raises(TypeError, match="window: expected True or False"):
        lexaret.per_text(texts, window="no")


def test_texts_of_every_width_are_read_as_their_files_are(tmp_path):
    """Each width of str, short and of megabytes, gives the values of the
    same text read from a file; the first faulty input is the error."""
    pieces = ["plain words here ", "caf\u00e9 na\u00efve ", "\u4e2d\u6587 \u6587\u5b57 ", "\U0001F600 smile "]
    texts = {f"t{k}": (piece * (1 + 400_000 * (k % 2)) + f"end{k}") for k, piece in enumerate(pieces * 2)}
    files = []
    for name, text in texts.items():
        (tmp_path / name).write_text(text, encoding="utf-8")
        files.append(tmp_path / name)
    options = dict(lag=7, measures=["ttr", "hdd", "mtld"])
    same_bits(lexaret.per_text(texts, **options).drop(columns="name"),
              lexaret.per_text(files, **options).drop(columns="name"))
    with pytest.raises(ValueError, match=r"source\['b'\]: a string is not valid text"):
        lexaret.per_text({"a": "fine", "b": "x" * 5_000_000 + "\udcff", "c": ["bad\ntoken"]})
    with pytest.raises(ValueError, match="token 0"):
        lexaret.per_text({"a": "fine", "b": ["bad\ntoken"], "c": "\ud800"})
