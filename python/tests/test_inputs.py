"""Every kind of input, every bad argument, failures of a run, Ctrl+C, several
Python threads at once, the chunked iterator, and a corpus spread with dask."""
import _thread
import functools
import pathlib
import threading

import numpy
import pandas
import pytest

import lexaret


def test_every_kind_of_input_gives_the_same_windows(tmp_path):
    text = "The cat saw the dog and the dog saw the cat"
    path = tmp_path / "a.txt"
    path.write_text(text, encoding="utf-8")
    tokens = lexaret.tokens(text)
    assert tokens[:3] == ["The", "cat", "saw"]
    expected = lexaret.along(text, lag=3).drop(columns="text")
    for source in (path, {"only": text}, [path], [tokens], pandas.Series([text])):
        assert lexaret.along(source, lag=3).drop(columns="text").equals(expected), repr(source)[:40]
    for given in (dict(texts=text), dict(texts=[text]), dict(texts=numpy.array([text])), dict(texts=iter([text])),
                  dict(tokens=tokens), dict(tokens=tuple(tokens)), dict(tokens=numpy.array(tokens)),
                  dict(tokens=pandas.Series(tokens)), dict(tokens=[tokens]), dict(files=path), dict(files=str(path)),
                  dict(files=[str(path)])):
        assert lexaret.along(lag=3, **given).drop(columns="text").equals(expected), repr(given)[:40]
    # Several texts: one stream, each window labelled with the text it ends in.
    both = lexaret.along({"first": text, "second": ["x", "y", "x"]}, lag=3)
    assert both["text_index"].tolist() == [0] * 9 + [1, 1, 1]
    assert both["text"].tolist() == ["first"] * 9 + ["second"] * 3
    assert list(both["text"].cat.categories) == ["first", "second"]
    assert both["token"].tolist() == list(range(3, 15))
    names = lexaret.per_text([path, tokens], lag=3)["name"].tolist()
    assert names == [str(path), "text 1"]


def test_what_is_handed_in_is_never_misread(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "books").mkdir()
    (tmp_path / "books" / "08-Ruth.txt").write_text("and ruth said to naomi", encoding="utf-8")
    path = "books/08-Ruth.txt"
    # A str that names a file or folder is refused, saying how to read it and
    # how to measure the string itself.
    for call in (lambda: lexaret.per_text(path), lambda: lexaret.along("books"), lambda: lexaret.tokens(path),
                 lambda: lexaret.per_text({"ruth": path})):
        with pytest.raises(ValueError, match=r"names a file or folder.*pathlib\.Path\(.*files=.*texts=") as raised:
            call()
        assert "books" in str(raised.value)
    assert lexaret.per_text(texts=path)["tokens"].tolist() == [len(lexaret.tokens(texts=path))]
    assert lexaret.per_text(files=path)["tokens"].tolist() == [5]
    assert lexaret.per_text(pathlib.Path(path))["tokens"].tolist() == [5]
    # A list of str could be many texts or one's tokens: the keyword says which.
    words = ["the cat", "saw the dog"]
    for source in (words, tuple(words), numpy.array(words)):
        with pytest.raises(TypeError, match=r"texts=\[\.\.\.\] for texts, tokens=\[\.\.\.\]"):
            lexaret.per_text(source)
    assert lexaret.per_text(texts=words)["tokens"].tolist() == [2, 3]
    assert lexaret.per_text(tokens=words)["tokens"].tolist() == [2]
    assert lexaret.per_text(tokens=[words, words[:1]])["tokens"].tolist() == [2, 1]
    assert lexaret.tokens(words) == words
    # Streamed texts= give the rows of a list.
    many = [f"text number {k} " * (k % 7 + 1) for k in range(20_000)]
    same = lexaret.per_text(texts=(t for t in many), lag=3, measures=["ttr"])
    assert same.equals(lexaret.per_text(texts=many, lag=3, measures=["ttr"]))
    assert same["name"].iloc[-1] == "text 19999"
    for kwargs, words_ in ((dict(), "give the input once"), (dict(source="a", texts="b"), "given: source, texts"),
                           (dict(texts=3), "texts: a str or several"), (dict(texts=["a", 3]), r"texts\[1\]"),
                           (dict(tokens="a b"), "tokens: a sequence"), (dict(tokens=[3]), "tokens"),
                           (dict(files=3), "files: a path")):
        with pytest.raises(TypeError, match=words_):
            lexaret.per_text(**kwargs)


def test_a_folder_gives_its_texts_as_lexaret_batch_reads_it(tmp_path):
    corpus = tmp_path / "corpus"
    (corpus / "inner").mkdir(parents=True)
    for name, text in (("b.txt", "b a b"), ("a.txt", "a a c d"), ("inner/c.txt", "c c c"), (".hidden.txt", "x")):
        (corpus / name).write_text(text, encoding="utf-8")
    flat = [corpus / "a.txt", corpus / "b.txt"]
    with pytest.warns(UserWarning, match="hidden"):
        got = lexaret.per_text(corpus, lag=2, measures=["ttr"])
    assert got["name"].tolist() == [str(p) for p in flat]
    assert got.drop(columns="name").equals(lexaret.per_text(flat, lag=2, measures=["ttr"]).drop(columns="name"))
    with pytest.warns(UserWarning):
        deep = lexaret.per_text([corpus, tmp_path / "corpus" / "a.txt"], lag=2, recursive=True)
    assert deep["name"].tolist() == [str(corpus / "a.txt"), str(corpus / "b.txt"), str(corpus / "inner" / "c.txt"),
                                     str(corpus / "a.txt")]
    with pytest.warns(UserWarning):
        assert lexaret.along(corpus, lag=2).equals(lexaret.along(flat, lag=2))
    written = lexaret.run(corpus, out=tmp_path / "r", lag=2, recursive=True)
    listed = lexaret.run(flat + [corpus / "inner" / "c.txt"], out=tmp_path / "l", lag=2)
    assert written["tokens"] == listed["tokens"] and "hidden" in written["warnings"][0]
    assert (tmp_path / "r-Series.txt").read_bytes() == (tmp_path / "l-Series.txt").read_bytes()
    (tmp_path / "empty").mkdir()
    for call, error, words in (
            (lambda: lexaret.per_text({"one": corpus}), ValueError, "is a folder, which stands for many texts"),
            (lambda: lexaret.per_text(tmp_path / "empty"), ValueError, "holds no .txt file"),
            (lambda: lexaret.per_text(corpus, recursive="yes"), TypeError, "recursive")):
        with pytest.raises(error, match=words):
            call()


@pytest.mark.parametrize("call, error, words", [
    (lambda: lexaret.along(42), TypeError, "source"),
    (lambda: lexaret.along(b"bytes"), TypeError, "source"),
    (lambda: lexaret.along({}), ValueError, "source"),
    (lambda: lexaret.along([]), ValueError, "source"),
    (lambda: lexaret.along([["a"], 3]), TypeError, "source[1]"),
    (lambda: lexaret.along(tokens=["a\nb"]), ValueError, "token 0"),
    # The first token to blame, whatever its width and whatever follows.
    (lambda: lexaret.along(tokens=["a", "bb", "abcdefghij\r", "c\n"]), ValueError, "token 2"),
    (lambda: lexaret.along(tokens=["a", "\x00", "\ud800"]), ValueError, "token 1 holds a line break"),
    (lambda: lexaret.along(tokens=["é", "àé\n"]), ValueError, "token 1 holds a line break"),
    (lambda: lexaret.along(tokens=["Ā", "ĀĀ\rĀ"]), ValueError, "token 1 holds a line break"),
    (lambda: lexaret.along(tokens=["𝔘", "a", "𝔘\n"]), ValueError, "token 2 holds a line break"),
    (lambda: lexaret.along(tokens=["a", "b\ud800c", "d\n"]), ValueError, "token 1 holds a lone surrogate"),
    (lambda: lexaret.along(tokens=["a", "b", 3, "d\n"]), TypeError, "token 2 is no str"),
    # A break anywhere in a long token's pieces of eight, a tab before it.
    (lambda: lexaret.along(tokens=["abc\tdefgh", "abcdefghi\njklmnop"]), ValueError, "token 1 holds a line break"),
    (lambda: lexaret.along(tokens=["abcdefghijklmnop\x00"]), ValueError, "token 0 holds a line break"),
    (lambda: lexaret.along(tokens=["a", "\rbcdefgh"]), ValueError, "token 1 holds a line break"),
    (lambda: lexaret.along("a b", lag=0), ValueError, "lag"),
    (lambda: lexaret.along("a b", lag=-1), ValueError, "lag"),
    (lambda: lexaret.along("a b", lag=2.5), TypeError, "lag"),
    (lambda: lexaret.along("a b", lag=True), TypeError, "lag"),
    (lambda: lexaret.along("a b", every=-1), ValueError, "every"),
    (lambda: lexaret.along("a b", format="xml"), ValueError, "format"),
    (lambda: lexaret.along("a b", measures=["ttr", "bogus"]), ValueError, "measures"),
    (lambda: lexaret.along("a b", measures=[3]), TypeError, "measures"),
    (lambda: lexaret.per_text("a b", mtld_threshold="1.5", measures=["mtld"]), ValueError, "mtld_threshold"),
    (lambda: lexaret.per_text("a b", mtld_combine="mean"), ValueError, "mtld_combine: 'values' or 'factors', not 'mean'"),
    (lambda: lexaret.per_text("a b", mtld_ma_combine="both"), ValueError, "mtld_ma_combine: 'pooled' or 'directions'"),
    (lambda: lexaret.per_text("a b", mtld_ma_wrap=2), ValueError, "mtld_ma_wrap: 'once' or 'doubled', not 2"),
    (lambda: lexaret.along("a b", format=2), ValueError, "format: one of standard, arabic"),
    (lambda: lexaret.per_text("a b", hdd_sample=0), ValueError, "hdd_sample"),
    (lambda: lexaret.per_text("a b", hdd_sample=100001), ValueError, "hdd_sample"),
    (lambda: lexaret.per_text("a b", colour="red"), TypeError, "colour"),
    (lambda: lexaret.along("a b", chunk_windows=0), ValueError, "chunk_windows"),
    (lambda: lexaret.along("a b", progress="yes"), TypeError, "progress"),
    (lambda: lexaret.run(3), TypeError, "paths"),
    (lambda: lexaret.tokens("a", format="json"), ValueError, "format"),
])
def test_bad_arguments_name_the_argument(call, error, words):
    with pytest.raises(error) as raised:
        call()
    assert words in str(raised.value)


def test_a_failed_run_raises_lexaret_error_with_the_products_message(tmp_path):
    with pytest.raises(lexaret.Error) as missing:
        lexaret.along(tmp_path / "none.txt")
    assert "none.txt" in str(missing.value)
    bad = tmp_path / "bad.txt"
    bad.write_bytes(b"good words\nand \xff here\n")
    with pytest.raises(lexaret.Error) as raised:
        lexaret.per_text(bad)
    message = str(raised.value)
    assert "bad.txt" in message and "line 2" in message and "byte" in message
    # The run through files: the message, and nothing passed off as whole.
    with pytest.raises(lexaret.Error):
        lexaret.run([bad], out=tmp_path / "r")
    assert not (tmp_path / "rAverage.txt").exists()


def test_run_writes_the_batch_files(tmp_path):
    (tmp_path / "a.txt").write_text("a b a c a b", encoding="utf-8")
    report = lexaret.run(tmp_path / "a.txt", out=tmp_path / "r", lag=2, measures=["ttr", "mtld"])
    assert report["message"] == "Done!" and report["tokens"] == 12  # both passes
    for suffix in ("-Series.txt", "Distribution.txt", "Average.txt", "-Measures.txt", "-MeasureMeans.txt",
                   "-PerText.txt"):
        assert (tmp_path / ("r" + suffix)).exists(), suffix
    short = lexaret.run([tmp_path / "a.txt"], out=tmp_path / "s", lag=20)
    assert "fewer than the lag of 20" in short["message"] and short["warnings"]


@functools.lru_cache(maxsize=1)
def big_text():
    words = [f"w{k}" for k in range(5000)]
    rng = numpy.random.default_rng(1)
    return " ".join(words[i] for i in rng.zipf(1.3, 3_000_000) % 5000)


def test_a_long_text_on_two_threads_gives_what_one_thread_gives():
    # The text's length says it may hold millions of tokens: the window
    # counts on a thread of its own. Its three million tokens as a list are
    # known to be fewer: counted on the reading thread.
    text = big_text()
    tokens = text.split()
    for source in ({"a": text, "b": "w1 w2 w3", "c": text[:100_000]},
                   {"a": tokens, "b": ["w1", "w2", "w3"], "c": text[:100_000].split()}):
        options = dict(lag=100, measures=["ttr", "hdd", "mtld"], format="spaces")
        along = lexaret.along(source, every=997, both_passes=True, **{**options, "measures": ["ttr", "hdd"]})
        texts = lexaret.per_text(source, **options).drop(columns="name")
        if isinstance(source["a"], str):
            expected_along, expected_texts = along, texts
        else:
            assert along.equals(expected_along) and texts.equals(expected_texts)
    assert len(expected_along) > 6000 and expected_along["text"].iloc[-1] == "c"
    assert expected_along["types"].max() > 40


@pytest.mark.parametrize("as_tokens", [False, True])
def test_ctrl_c_stops_the_run_and_the_next_one_runs(as_tokens):
    # As a text the window counts on a thread of its own; as its three
    # million tokens, on the reading thread.
    given = dict(tokens=big_text().split()) if as_tokens else dict(texts=big_text())
    timer = threading.Timer(0.3, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            for _ in range(100):  # far longer than the timer, should Ctrl+C be missed
                lexaret.along(lag=100, measures=["all"], **given)
    finally:
        timer.cancel()
    assert len(lexaret.along("a b c", lag=2)) == 2


def test_progress_reaches_the_callback_and_a_failing_callback_stops_the_run():
    text = big_text()
    seen = []
    lexaret.along(text, lag=100, measures=["all"], progress=seen.append)
    assert seen and all(a <= b for a, b in zip(seen, seen[1:]))

    def refuse(tokens):
        raise RuntimeError("enough")
    with pytest.raises(RuntimeError, match="enough"):
        lexaret.along(text * 3, lag=100, measures=["all"], progress=refuse)


def test_two_threads_at_once_get_what_one_gets():
    texts = [big_text()[: 400_000], "the cat saw the dog " * 20_000]
    alone = [lexaret.along(t, lag=50, measures=["ttr", "hdd"]) for t in texts]
    together = [None, None]

    def work(k):
        together[k] = lexaret.along(texts[k], lag=50, measures=["ttr", "hdd"])
    threads = [threading.Thread(target=work, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(alone, together):
        assert a.equals(b)


def test_chunks_make_the_whole_frame():
    texts = {"one": "a b c a b d a e " * 1000, "two": ["x", "y", "a", "x"] * 500, "three": "a b"}
    # Without measures the window writes the whole frame's columns itself,
    # and hands the chunks' sink each record: the same rows.
    for both, measures in ((False, ["ttr", "hdd"]), (True, ["ttr", "hdd"]), (False, []), (True, [])):
        whole = lexaret.along(texts, lag=10, measures=measures, both_passes=both)
        chunks = list(lexaret.along(texts, lag=10, measures=measures, both_passes=both, chunk_windows=777))
        assert all(len(c) == 777 for c in chunks[:-1]) and 0 < len(chunks[-1]) <= 777
        assert pandas.concat(chunks, ignore_index=True).equals(whole)
    # A bad setting is said at once, not at the first chunk.
    with pytest.raises(ValueError, match="mtld_threshold"):
        lexaret.along("a b", mtld_threshold="2", chunk_windows=5)


def test_leaving_the_chunks_early_stops_the_run():
    text = big_text()
    chunks = lexaret.along(text, lag=100, measures=["all"], chunk_windows=1000)
    first = next(chunks)
    assert len(first) == 1000 and first["token"].iloc[0] == 100
    chunks.close()  # the run stops; its thread ends
    assert len(lexaret.along("a b c", lag=2)) == 2


def test_a_corpus_spread_with_dask_gives_the_frame_of_one_call():
    dask_bag = pytest.importorskip("dask.bag")
    corpus = {f"essay {k}": " ".join(f"w{(k * j) % 37}" for j in range(200 + k)) for k in range(40)}
    options = dict(lag=20, measures=["ttr", "mtld", "hdd"])

    def partition(items):
        items = list(items)
        return [lexaret.per_text(dict(items), jobs=1, **options)] if items else []
    frames = dask_bag.from_sequence(list(corpus.items()), npartitions=4).map_partitions(partition)
    spread = pandas.concat(frames.compute(scheduler="threads"), ignore_index=True)
    assert spread.equals(lexaret.per_text(corpus, **options))


def test_measures_by_the_names_users_look_for():
    text = "the cat saw the dog and the dog saw a cat by the door " * 12
    base = lexaret.per_text(text, lag=10, measures=["vocd-d", "ttr", "mtld"])
    same = lexaret.per_text(text, lag=10, measures="VOCD_D,TTR,Mtld")
    assert base.equals(same)
    # MATTR: the mean TTR of the text's windows, under its own name.
    mattr = lexaret.per_text(text, lag=10, measures=["mattr"])
    assert list(mattr.columns) == ["name", "tokens", "types", "hapax", "entropy", "mattr"]
    assert mattr["mattr"].equals(base["ttr_mean"].rename("mattr"))
    both = lexaret.per_text(text, lag=10, measures=["ttr", "mattr"])
    assert list(both.columns)[5:] == ["ttr_mean", "mattr", "ttr"]
    # The groups: all is every measure, window and order each kind.
    every = lexaret.per_text(text, lag=10, measures="all")
    assert [c for c in every.columns if c.endswith("_mean")] == [m.replace("-", "_") + "_mean"
                                                               for m in lexaret.GROUPS["window"]]
    assert list(every.columns)[-5:] == ["mtld", "mtld_ma_bid", "mtld_ma_wrap", "msttr", "vocd_d"]
    assert every.equals(lexaret.per_text(text, lag=10, measures=["window", "order"]))
    assert list(lexaret.along(text, lag=10, measures="all").columns)[6:] == [
        m.replace("-", "_") for m in lexaret.GROUPS["window"]]
    for call, words in ((lambda: lexaret.along(text, measures=["mtld"]), "'mtld' is a value of a whole text.*per_text"),
                        (lambda: lexaret.along(text, measures=["order"]), "use per_text"),
                        (lambda: lexaret.along(text, measures=["MATTR"]), "use per_text"),
                        (lambda: lexaret.per_text(text, measures=["mattr"], window=False), "window=False"),
                        (lambda: lexaret.per_text(text, measures=["typo"]), "groups window, order, all")):
        with pytest.raises(ValueError, match=words):
            call()


def test_counts_as_numpy_and_r_give_them(tmp_path):
    text = "the cat saw the dog and the dog saw the cat " * 5
    want = lexaret.per_text(text, lag=5, measures=["ttr", "msttr"], msttr_segment=4)
    for lag, segment in ((numpy.int64(5), numpy.uint32(4)), (5.0, 4.0), (numpy.float64(5), 4)):
        assert lexaret.per_text(text, lag=lag, measures=["ttr", "msttr"], msttr_segment=segment,
                                jobs=numpy.int32(2)).equals(want)
    assert lexaret.along(text, lag=numpy.int16(5), every=2.0).equals(lexaret.along(text, lag=5, every=2))
    for bad in (2.5, float("nan"), True, numpy.bool_(True), "5", None):
        with pytest.raises(TypeError, match="lag: expected a whole number"):
            lexaret.per_text(text, lag=bad)
    # The same file twice: one category, each window its own place.
    path = tmp_path / "a.txt"
    path.write_text(text, encoding="utf-8")
    twice = lexaret.along([path, path], lag=5)
    assert list(twice["text"].cat.categories) == [str(path)] and twice["text_index"].iloc[-1] == 1


def test_tokens_are_compact_and_stop_at_ctrl_c():
    text = big_text()
    tokens = lexaret.tokens(text, format="spaces")
    assert tokens == text.split()
    # Each distinct token is one object: a few bytes a token, not a str each.
    assert len({id(t) for t in tokens}) == len(set(tokens)) < len(tokens) // 100
    timer = threading.Timer(0.05, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            for _ in range(200):
                lexaret.tokens(text * 4)
    finally:
        timer.cancel()
    assert lexaret.tokens("a b") == ["a", "b"]


def test_progress_shows_the_total_the_share_and_the_final_count(monkeypatch, capsys):
    texts = {f"t{k}": "the cat saw the dog " * (k % 50 + 1) for k in range(3000)}
    seen = []
    frame = lexaret.per_text(texts, lag=5, progress=seen.append)
    assert seen[-1] == frame["tokens"].sum() and seen == sorted(seen)
    seen.clear()
    along = lexaret.along(texts, lag=5, progress=seen.append)
    assert seen[-1] == along["token"].iloc[-1]

    import tqdm.auto
    bars = []

    class Bar:
        def __init__(self, total=None, **_):
            self.total, self.n, self.closed = total, 0, False
            bars.append(self)

        def update(self, n):
            self.n += n

        def set_postfix_str(self, *_, **__):
            pass

        def close(self):
            self.closed = True
    monkeypatch.setattr(tqdm.auto, "tqdm", Bar)
    lexaret.per_text(texts, lag=5, progress=True)
    assert (bars[-1].total, bars[-1].n, bars[-1].closed) == (3000, 3000, True)
    lexaret.per_text(pandas.Series(texts), lag=5, progress=True)  # read in pieces, its length known
    assert (bars[-1].total, bars[-1].n) == (3000, 3000)

    # Without tqdm: a plain line on standard error, ending with the whole count.
    monkeypatch.setitem(__import__("sys").modules, "tqdm.auto", None)
    lexaret.per_text(texts, lag=5, progress=True)
    line = capsys.readouterr().err.split("\r")[-1].strip()
    assert line == f"3,000 of 3,000 texts (100.0 %), {frame['tokens'].sum():,} tokens"


def test_a_series_with_a_name_given_twice_keeps_both_texts():
    series = pandas.Series(["a b c", "d e f g"], index=["x", "x"])
    assert lexaret.along(series, lag=2)["text_index"].tolist() == [0, 0, 1, 1, 1, 1]  # one stream
    assert lexaret.per_text(series, lag=2)["tokens"].tolist() == [3, 4]
    distinct = lexaret.distributions({"x": "a b c", "y": "d e f g"}, lag=2)["types"]
    assert lexaret.distributions(series, lag=2)["types"].equals(distinct)


def test_a_series_names_its_texts_by_its_index_in_every_function_and_form():
    """Positional or as texts=, along and per_text: the index is the name."""
    series = pandas.Series(["a b c a", "d e f d e"], index=["Ruth", "Jonah"])
    for call in (lambda **k: lexaret.along(lag=2, **k)["text"].unique().tolist(),
                 lambda **k: lexaret.per_text(lag=2, **k)["name"].tolist(),
                 lambda **k: [c["text"].unique().tolist() for c in lexaret.along(lag=2, chunk_windows=100, **k)][0]):
        assert call(source=series) == call(texts=series) == ["Ruth", "Jonah"]
