"""The module's numbers are lexaret-batch's: every array, written with the
product's own number text, equals the result files of the same run, on every
format and with measures along the window and per text. Each text's averages
and measure means are those of the text run alone (per_text counts every text
by a window of its own), its whole-text values those of any run."""
import math
import os
import pathlib
import subprocess

import pytest

import lexaret

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"
BATCH = os.environ.get("LEXARET_BATCH", str(pathlib.Path(__file__).resolve().parents[2] / "build" / "lexaret-batch"))


def text(value):
    """A value as the files write it: whole numbers plainly, N/A for NaN."""
    if isinstance(value, str):
        return value
    if math.isnan(value):
        return "N/A"
    if float(value).is_integer() and abs(value) < 2**53 and not isinstance(value, float):
        return str(int(value))
    return lexaret.number_text(value)


def rows(path):
    lines = path.read_bytes().decode("utf-8-sig").split("\r\n")
    assert lines[-1] == ""
    return [line.split("\t") for line in lines[:-1]]


def batch(tmp_path, files, format, lag, every, measures, extra=(), name="out"):
    stem = tmp_path / name
    arguments = [BATCH, "--format", format, "--lag", str(lag), "--every", str(every), "--out", str(stem)]
    if measures:
        arguments += ["--measures", ",".join(measures)]
    arguments += list(extra) + [str(f) for f in files]
    subprocess.run(arguments, check=True, capture_output=True)
    return stem


RUNS = [
    # format, files, lag, every, measures, case sensitive
    ("standard", ["mixed.txt"], 100, 1, ["ttr", "yule", "hdd", "evenness", "mtld", "msttr"], True),
    ("arabic", ["mixed.txt"], 50, 3, ["maas", "honore"], True),
    ("lines", ["tags.txt", "fields.txt"], 353, 7, ["all"], True),
    ("spaces", ["mixed.txt"], 40, 1, ["guiraud", "vocd-d", "mtld-ma-bid"], False),
    ("tabs", ["fields.txt", "tags.txt"], 25, 1, [], True),
    ("corpus", ["mixed.txt"], 13, 1, ["sichel", "jarvis"], False),
]


@pytest.mark.parametrize("format, names, lag, every, measures, case", RUNS, ids=[r[0] for r in RUNS])
def test_arrays_are_the_files(tmp_path, format, names, lag, every, measures, case):
    files = [DATA / n for n in names]
    stem = batch(tmp_path, files, format, lag, every, measures, [] if case else ["--case-insensitive"])
    source = files if len(files) > 1 else files[0]
    options = dict(format=format, case_sensitive=case)

    # The series, both passes, and the measures along the window.
    windows = [m for m in measures if m not in lexaret.GROUPS["order"]]  # along has the windows' alone
    frame = lexaret.along(source, lag, every, windows, both_passes=True, **options)
    series = rows(pathlib.Path(str(stem) + "-Series.txt"))[1:]
    assert len(series) == len(frame)
    for line, row in zip(series, frame.itertuples(index=False)):
        assert line == [str(row.token), str(row.types), str(row.hapax), text(row.entropy)]
    along_measures = [c for c in frame.columns if c.replace("_", "-") in lexaret.MEASURES]
    if along_measures:
        written = rows(pathlib.Path(str(stem) + "-Measures.txt"))[1:]
        assert len(written) == len(frame)
        for line, (_, row) in zip(written, frame.iterrows()):
            assert line == [str(int(row["token"]))] + [text(row[c]) for c in along_measures]

    # Each text's averages and measure means: those of the text alone, the
    # first line of a run of it alone; its whole-text values: the run's.
    texts = lexaret.per_text(source, lag, measures, **options)
    alone = [batch(tmp_path, [f], format, lag, every, measures, [] if case else ["--case-insensitive"], f"alone{k}")
             for k, f in enumerate(files)]
    averages = [rows(pathlib.Path(str(a) + "Average.txt"))[1] for a in alone]
    assert len(averages) == len(texts)
    for line, (_, row) in zip(averages, texts.iterrows()):
        assert line[1:] == [str(int(row["tokens"])), text(row["types"]), text(row["hapax"]), text(row["entropy"])]
    if measures:
        per_text = rows(pathlib.Path(str(stem) + "-PerText.txt"))
        columns = [c for c in texts.columns[5:] if not c.endswith("_mean")]
        assert len(per_text) - 1 == len(texts)
        for line, (_, row) in zip(per_text[1:], texts.iterrows()):
            assert line[1:] == [str(int(row["tokens"]))] + [text(row[c]) for c in columns]
    if along_measures:
        means = [rows(pathlib.Path(str(a) + "-MeasureMeans.txt"))[1] for a in alone]
        for line, (_, row) in zip(means, texts.iterrows()):
            assert line[2:] == [text(row[c + "_mean"]) for c in along_measures]

    # The three distributions.
    distribution = rows(pathlib.Path(str(stem) + "Distribution.txt"))
    found = lexaret.distributions(source, lag, **options)
    for k, name in enumerate(("types", "hapax", "entropy")):
        values, counts = distribution[3 * k + 1], distribution[3 * k + 2]
        assert values[-1] == "" and counts[-1] == ""
        d = found[name]
        assert values[:-1] == [text(v) for v in d["value"]]
        assert counts[:-1] == [str(c) for c in d["windows"]]


def test_a_token_sequence_is_the_lines_format(tmp_path):
    # Whatever the run's format: "New York" stays one token, as a line does.
    tokens = ["In", "the", "beginning", "New York", "don't", "the", "", " word ", "In", "é", "È", "𝔘", "the",
              "tab\tin", "\x0bvt\x0c", "a\tlong\ttoken\there"] * 40
    path = tmp_path / "tokens.txt"
    path.write_text("\n".join(tokens) + "\n", encoding="utf-8")
    for case in (True, False):
        given = lexaret.along(tokens=tokens, lag=7, measures=["ttr", "hdd"], case_sensitive=case)
        read = lexaret.along(path, lag=7, measures=["ttr", "hdd"], format="lines", case_sensitive=case)
        assert given.drop(columns="text").equals(read.drop(columns="text"))
        assert lexaret.per_text(tokens=tokens, lag=7, measures=["mtld"], case_sensitive=case).drop(columns="name").equals(
            lexaret.per_text(path, lag=7, measures=["mtld"], format="lines", case_sensitive=case).drop(columns="name"))
    assert lexaret.tokens(tokens, case_sensitive=False)[:5] == ["in", "the", "beginning", "new york", "don't"]


def test_tokens_of_every_length_and_width_are_read_whole(tmp_path):
    # Short tokens are read in pieces of eight bytes, long ones in several:
    # every length on both sides of those pieces, in each width a str may
    # have (ASCII, Latin-1, two bytes, four bytes a character).
    tokens = []
    for length in range(0, 42):
        for first, fill in (("a", "bcdefghijklmnopqrstuvwxyz"), ("é", "àbç"), ("Ā", "ăb"), ("𝔘", "a𝔙")):
            token = (first + fill * 42)[:length]
            tokens += [token, token.upper(), "x" + token]
    path = tmp_path / "tokens.txt"
    path.write_text("\n".join(tokens) + "\n", encoding="utf-8")
    assert lexaret.tokens(tokens) == lexaret.tokens(path, format="lines")
    assert lexaret.along(tokens=tokens, lag=5).drop(columns="text").equals(
        lexaret.along(path, lag=5, format="lines").drop(columns="text"))


def test_the_peers_conventions_give_the_files_values(tmp_path):
    """MTLD-MA-Bid by direction, MTLD-MA-Wrap over the text twice and vocd-D
    from another seed: the per-text file's values, to the last digit, and the
    settings that made them."""
    # A repetitive start, then words of their own: the directions complete
    # different numbers of factors, and walks once round from the later
    # words never end.
    files = [tmp_path / "diverse.txt"]
    words = " ".join("w" + chr(97 + k // 26) + chr(97 + k % 26) for k in range(80))
    files[0].write_text("a b a b a b a b " + words, encoding="utf-8")
    measures = ["mtld-ma-bid", "mtld-ma-wrap", "vocd-d"]
    options = ["--mtld-ma-combine", "directions", "--mtld-ma-wrap", "doubled", "--vocd-seed", "7"]
    stem = batch(tmp_path, files, "standard", 50, 0, measures, options)
    written = rows(pathlib.Path(str(stem) + "-PerText.txt"))[1]
    got = lexaret.per_text(files, 50, measures, window=False, mtld_ma_combine="directions", mtld_ma_wrap="doubled",
                           vocd_seed=7)
    columns = ("mtld_ma_bid", "mtld_ma_wrap", "vocd_d")
    assert written[1:] == [str(int(got["tokens"][0]))] + [text(got[c][0]) for c in columns]
    own = lexaret.per_text(files, 50, measures, window=False)
    assert all(own[c][0] != got[c][0] and not math.isnan(got[c][0]) for c in columns)
    settings = pathlib.Path(str(stem) + "-Settings.txt").read_text(encoding="utf-8-sig").splitlines()
    assert {"MTLD-MA combine\tdirections", "MTLD-MA wrap\tdoubled", "vocd-D seed\t7"} <= set(settings)
    assert settings[-1].endswith("--mtld-ma-combine directions --mtld-ma-wrap doubled --vocd-seed 7")


def test_the_definitions_where_other_tools_depart_from_them():
    """docs/measures.md's smallest examples: a last whole MSTTR segment
    counts; a last factor that is complete is a whole factor."""
    assert lexaret.per_text(tokens=["a", "b", "c", "c"], lag=2, measures=["msttr"], msttr_segment=2)["msttr"][0] == 0.75
    assert lexaret.per_text(tokens=["a", "a"], lag=2, measures=["mtld"])["mtld"][0] == 2.0
