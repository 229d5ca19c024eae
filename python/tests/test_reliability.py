"""What a notebook or a script does to the module that it must survive: first
calls from several threads at once, an iterator closed from another thread,
Ctrl+C during the first import, paths and texts no file system or UTF-8 can
hold, callbacks that raise, and arguments of the wrong kind."""
import math
import os
import pathlib
import subprocess
import sys
import textwrap
import threading
import time

import pandas
import pytest

import lexaret
from lexaret import _lexaret


def run_fresh(code, timeout=60):
    """`code` in a new interpreter, as a first use of the module."""
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          timeout=timeout)


def test_six_threads_whose_first_call_is_the_same_moment_never_hang():
    code = """
        import threading, lexaret
        start = threading.Barrier(6)
        results = [None] * 6
        def first(k):
            start.wait()
            if k % 3 == 0:
                results[k] = len(lexaret.per_text({"a": "the cat saw the dog"}, lag=2, measures=["ttr", "mtld"]))
            elif k % 3 == 1:
                results[k] = len(lexaret.along("a b c a b", lag=2))
            else:
                results[k] = len(list(lexaret.along("a b c a b", lag=2, chunk_windows=2)))
        threads = [threading.Thread(target=first, args=(k,)) for k in range(6)]
        for t in threads: t.start()
        for t in threads: t.join()
        print(results)
    """
    for attempt in range(20):
        done = run_fresh(code, timeout=30)
        assert done.returncode == 0, (attempt, done.stderr)
        assert done.stdout.strip() == "[1, 4, 2, 1, 4, 2]", attempt


def test_chunks_closed_from_another_thread_while_next_waits():
    # A chunk larger than the whole run of ten million tokens: the first
    # __next__ waits until the run ends, and is closed meanwhile.
    text = (" ".join(f"w{k}" for k in range(5000)) + " ") * 2000
    for closer in ("close", "close twice"):
        chunks = _lexaret.Chunks([(1, text, None, "source")], lexaret._settings(**{**lexaret._COMMON, "lag": 50}),
                                 10 ** 9, False, None)
        outcome = []

        def consume():
            try:
                next(chunks)
                outcome.append("chunk")
            except StopIteration:
                outcome.append("ended")
        consumer = threading.Thread(target=consume)
        consumer.start()
        time.sleep(0.05)
        chunks.close()
        if closer == "close twice":
            chunks.close()
        consumer.join(10)
        assert not consumer.is_alive()
        assert outcome == ["ended"]
        del chunks
    assert len(lexaret.along("a b c", lag=2)) == 2


def test_ctrl_c_during_the_first_import_leaves_the_module_usable():
    code = """
        import sys
        class Interrupting:
            fired = False
            def find_spec(self, name, path=None, target=None):
                if name == "pandas" and not Interrupting.fired:
                    Interrupting.fired = True
                    raise KeyboardInterrupt
                return None
        sys.meta_path.insert(0, Interrupting())
        try:
            import lexaret
            print("imported without the interrupt")
        except KeyboardInterrupt:
            pass
        import lexaret
        frame = lexaret.per_text({"a": "the cat saw the dog"}, lag=2)
        print(type(frame).__name__, "pandas" in sys.modules, frame["tokens"].tolist())
    """
    done = run_fresh(code)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "DataFrame True [5]"


def test_paths_with_a_nul_are_refused_before_anything_is_read_or_created(tmp_path):
    (tmp_path / "a.txt").write_text("a b c", encoding="utf-8")
    nul = str(tmp_path / "a\0.txt")
    calls = [
        lambda: lexaret.run(nul, out=tmp_path / "r"),
        lambda: lexaret.run(os.fsencode(nul), out=tmp_path / "r"),
        lambda: lexaret.run(pathlib.PurePosixPath(nul) if os.name != "nt" else pathlib.PureWindowsPath(nul),
                            out=tmp_path / "r"),
        lambda: lexaret.run(tmp_path / "a.txt", out=str(tmp_path / "r\0x")),
        lambda: lexaret.along(pathlib.Path(nul)),
        lambda: lexaret.per_text([pathlib.Path(nul)]),
    ]
    for k, call in enumerate(calls):
        with pytest.raises(ValueError, match="embedded null character"):
            call()
    assert sorted(p.name for p in tmp_path.iterdir()) == ["a.txt"]


@pytest.mark.skipif(os.name == "nt", reason="names there are UTF-16 already")
def test_texts_and_names_that_are_no_utf8(tmp_path):
    with pytest.raises(ValueError, match="lone surrogate"):
        lexaret.along("a \ud800 b")
    with pytest.raises(ValueError, match="lone surrogate"):
        lexaret.per_text({"x": "fine", "y": "b\udcff"})
    name = os.fsdecode(b"\xff\xfe.txt")  # a name as os.listdir gives it
    (tmp_path / name).write_bytes(b"a b c")
    for call in (lambda: lexaret.run(tmp_path / name, out=tmp_path / "r"),
                 lambda: lexaret.per_text(tmp_path / name),
                 lambda: lexaret.run(tmp_path / "a.txt", out=tmp_path / name)):
        with pytest.raises(ValueError, match="is not UTF-8 text") as raised:
            call()
        assert repr(name)[1:-1] in str(raised.value)


def test_a_raising_callback_stops_a_chunked_run():
    # Ten million tokens: a run long enough for the callback's first call
    # (after 50 ms of waiting) on any machine.
    text = (" ".join(f"w{k}" for k in range(5000)) + " ") * 2000

    def refuse(tokens):
        raise RuntimeError("enough")
    started = time.monotonic()
    with pytest.raises(RuntimeError, match="enough"):
        for _ in lexaret.along(text, lag=100, chunk_windows=10 ** 9, progress=refuse):
            pass
    assert time.monotonic() - started < 30
    assert len(lexaret.along("a b c", lag=2)) == 2


def test_number_text_writes_what_the_files_write():
    assert [lexaret.number_text(v) for v in (math.nan, math.inf, -math.inf, 0.25, 3)] == \
        ["N/A", "N/A", "N/A", "0.25", "3"]


@pytest.mark.parametrize("options, error, words", [
    (dict(measures=None), TypeError, "measures"),
    (dict(measures=3), TypeError, "measures"),
    (dict(mtld_threshold=None, measures=["mtld"]), TypeError, "mtld_threshold"),
    (dict(mtld_threshold="0.7\0", measures=["mtld"]), ValueError, "mtld_threshold: embedded null character"),
    (dict(mtld_threshold=0.30000000000000004, measures=["mtld"]), ValueError, "nine"),
    (dict(mtld_threshold=math.nan, measures=["mtld"]), ValueError, "mtld_threshold"),
    (dict(case_sensitive="False"), TypeError, "case_sensitive"),
    (dict(mtld_strict="False", measures=["mtld"]), TypeError, "mtld_strict"),
])
def test_arguments_of_the_wrong_kind_name_themselves(options, error, words):
    with pytest.raises(error, match=words):
        lexaret.per_text("a b c a b", lag=2, **options)


def test_thresholds_as_floats_and_all_among_other_measures():
    text = "the cat saw the dog and the dog saw the cat " * 20
    for given, decimal in ((1e-05, "0.00001"), (0.72, "0.72"), (0.5, "0.5")):
        as_float = lexaret.per_text(text, lag=5, measures=["mtld"], mtld_threshold=given)
        assert as_float.equals(lexaret.per_text(text, lag=5, measures=["mtld"], mtld_threshold=decimal)), given
    both = lexaret.per_text(text, lag=5, measures=["all", "mtld"])
    assert "mtld" in both and "ttr" in both and "hdd" in both
    with pytest.raises(TypeError, match="both_passes"):
        lexaret.along(text, both_passes="yes")


def test_run_takes_a_folder_as_the_window_does_and_refuses_stems_that_name_no_file(tmp_path):
    corpus = tmp_path / "corpus"
    (corpus / "inner").mkdir(parents=True)
    (corpus / "b.txt").write_text("x y z", encoding="utf-8")
    (corpus / "a.txt").write_text("a b c", encoding="utf-8")
    (corpus / ".draft.txt").write_text("d e f", encoding="utf-8")
    (tmp_path / "empty").mkdir()
    report = lexaret.run([corpus, tmp_path / "empty"], out=tmp_path / "r", lag=1)
    assert report["warnings"][:3] == [
        f'"{corpus / ".draft.txt"}" is hidden: left out.',
        f'The folder "{corpus}" holds folders, which are not read: "{corpus / "inner"}".',
        f'The folder "{tmp_path / "empty"}" holds no .txt file.',
    ]
    names = [line.split("\t")[0] for line in (tmp_path / "rAverage.txt").read_text("utf-8-sig").splitlines()[1:]]
    assert names == [str(corpus / "a.txt"), str(corpus / "b.txt")]
    for stem in ("", str(tmp_path) + os.sep):
        with pytest.raises(ValueError, match="out: a stem that names a file"):
            lexaret.run(corpus, out=stem)
    assert [p.name for p in tmp_path.glob("*-Series.txt")] == ["r-Series.txt"]


def test_the_version_is_the_one_the_settings_file_records(tmp_path):
    path = tmp_path / "a.txt"
    path.write_text("a b c", encoding="utf-8")
    lexaret.run(path, out=tmp_path / "r", lag=2)
    lines = (tmp_path / "r-Settings.txt").read_text(encoding="utf-8-sig").splitlines()
    assert f"Version\t{lexaret.__version__}" in lines
    assert lexaret.__version__.count(".") == 2
