"""Lexaret in Python: the vocabulary of texts along a sliding window, and per text.

The numbers are Lexaret's own, computed by its C++ core (the same bits as the
files ``lexaret-batch`` writes); this package only hands texts in and arrays out.

What goes in, for every function, is told apart by its type or its keyword,
never guessed from what it holds:

- ``texts=``: a ``str`` (one text, cut into tokens in the chosen ``format``) or
  several (a list, numpy array, pandas Series, generator or dict of ``str``);
- ``tokens=``: one text already tokenized or lemmatized (a list, tuple, array
  or Series of ``str``, each one token, counted as given, as the ``lines``
  format counts lines), or several (a list of such lists);
- ``files=``: a path (a ``str`` too) or several, each a UTF-8 file or a folder:
  its texts in name order, as ``lexaret-batch`` reads a folder (hidden files and
  Lexaret's result files left out, each said in a warning; ``recursive=True``
  for its folders too);
- or the first argument: a ``str`` is one text (one that names an existing file
  is refused, with the fix); a ``pathlib.Path`` a file or folder; a ``dict`` of
  name -> text, path or token list; a list of paths or of token lists; a
  ``pandas.Series`` of texts named by its index. A list of plain ``str`` could
  be many texts or one tokenized text: it is refused, with the keyword to say
  which.

Functions: :func:`along`, :func:`per_text`, :func:`distributions`, :func:`run`,
:func:`tokens`; :data:`MEASURES` lists the measures' short names.
"""

import collections.abc
import decimal
import math
import numbers
import os

import numpy as _numpy

from . import _lexaret
from . import _sources

# Imported with the package, not at a first call: an interrupt (Ctrl+C) in
# the middle of a first call's import would leave pandas half imported.
try:
    import pandas as _pandas
except ImportError:
    _pandas = None

__all__ = ["along", "per_text", "per_text_frame", "per_text_meta", "distributions", "run", "tokens", "number_text",
           "GROUPS",
           "Error", "MEASURES", "FORMATS"]

#: This build's version, as the settings files it writes record it.
__version__ = _lexaret.version

Error = _lexaret.Error
Error.__doc__ = "A run failed: the message names the file and what went wrong (for UTF-8 errors, line and byte)."

#: The input formats, in the order of the main window's list.
FORMATS = ("standard", "arabic", "lines", "spaces", "tabs", "corpus")

#: Short name -> name of every measure: along the window (also per text), then
#: those of a text's order (per text only).
MEASURES = dict(_lexaret.along_measures + _lexaret.order_measures)
_ORDER = {short for short, _ in _lexaret.order_measures}


def number_text(value):
    """A number as Lexaret's result files write it (15 significant digits)."""
    return _lexaret.number_text(float(value))


def _whole(value, argument, least=0):
    """A count: an int, a numpy integer, or a float that is whole (R's 2, numpy's
    2.0); never a bool, a fraction or a str."""
    if isinstance(value, (bool, _numpy.bool_)) or isinstance(value, (str, bytes)):
        raise TypeError(f"{argument}: expected a whole number, not {type(value).__name__}")
    if isinstance(value, numbers.Integral):
        value = int(value)
    elif isinstance(value, numbers.Real) and math.isfinite(value) and float(value).is_integer():
        value = int(value)
    elif isinstance(value, numbers.Real):
        raise TypeError(f"{argument}: expected a whole number, not {value!r}")
    else:
        raise TypeError(f"{argument}: expected a whole number, not {type(value).__name__}")
    if value < least or value > 4294967295:
        raise ValueError(f"{argument}: from {least} to 4294967295, not {value}")
    return value


def _flag(value, argument):
    """True or False (or numpy's bool), never a string that reads as one."""
    if isinstance(value, bool) or getattr(getattr(value, "dtype", None), "kind", None) == "b" or (
            type(value) is int and value in (0, 1)):
        return bool(value)
    raise TypeError(f"{argument}: expected True or False, not {value!r}")


def _threshold(value):
    """MTLD's threshold as the decimal text the core reads: a str as given,
    a float as the decimal its shortest text shows (1e-05 as 0.00001)."""
    if isinstance(value, str):
        if "\0" in value:
            raise ValueError("mtld_threshold: embedded null character")
        return value
    if isinstance(value, bool) or not isinstance(value, (float, int, decimal.Decimal)):
        raise TypeError(f"mtld_threshold: a decimal fraction such as '0.72' or 0.72, not {value!r}")
    shortest = decimal.Decimal(repr(value) if isinstance(value, float) else value)
    if not shortest.is_finite():
        raise ValueError(f"mtld_threshold: a decimal fraction between 0 and 1 such as 0.72, not {value!r}")
    return format(shortest, "f")


_ALONG = [short for short, _ in _lexaret.along_measures]
_ORDER_NAMES = [short for short, _ in _lexaret.order_measures]
#: The groups of measures: every measure along the window, every measure of a
#: text's order, and both.
GROUPS = {"window": tuple(_ALONG), "order": tuple(_ORDER_NAMES), "all": tuple(_ALONG + _ORDER_NAMES)}
#: MATTR, the moving-average TTR: the mean TTR of a text's windows (per_text).
_MATTR = "mattr"


def _measures(measures, along_only=False):
    """The chosen measures' short names, each once, in the order given:
    names in any case with '_' or '-', and the groups; MATTR as "mattr".
    `along_only`: a function of the windows, which has no value of a whole
    text to give."""
    if isinstance(measures, str):
        measures = [m for m in measures.split(",") if m]
    if isinstance(measures, (bytes, dict)) or not isinstance(measures, collections.abc.Iterable):
        raise TypeError(f"measures: short names (a list, or a str with commas), not {type(measures).__name__}")
    chosen = []
    for m in measures:
        if not isinstance(m, str):
            raise TypeError(f"measures: expected short names (str), not {type(m).__name__}")
        name = m.strip().lower().replace("_", "-")
        if along_only and name == "all":
            name = "window"  # every measure the windows have
        if name in GROUPS:
            names = list(GROUPS[name])
        elif name in MEASURES or name == _MATTR:
            names = [name]
        else:
            raise ValueError(f"measures: {m!r} is no measure's short name; see lexaret.MEASURES, or the groups "
                             f"{', '.join(GROUPS)}")
        for one in names:
            if along_only and (one in _ORDER or one == _MATTR):
                raise ValueError(f"measures: {m!r} is a value of a whole text, not of each window: use per_text")
        chosen += names
    return list(dict.fromkeys(chosen))


def _settings(lag, every, format, case_sensitive, measures, mtld_threshold, mtld_strict, mtld_min_factor,
              mtld_combine, msttr_segment, hdd_sample, mtld_ma_combine, mtld_ma_wrap, vocd_seed, along_only=False):
    measures = _measures(measures, along_only)
    if _MATTR in measures:
        raise ValueError("measures: 'mattr' is the mean TTR of each text's windows: a column of per_text "
                         "(the processing run writes it as TTR's mean in its measure means file)")
    if isinstance(vocd_seed, (bool, _numpy.bool_)) or not isinstance(vocd_seed, numbers.Integral):
        raise TypeError(f"vocd_seed: expected a whole number, not {type(vocd_seed).__name__}")
    if not 0 <= int(vocd_seed) < 2 ** 64:
        raise ValueError(f"vocd_seed: from 0 to 2**64 - 1, not {vocd_seed}")
    return {
        "lag": _whole(lag, "lag", 1),
        "every": _whole(every, "every"),
        "format": format,
        "case_sensitive": _flag(case_sensitive, "case_sensitive"),
        "measures": measures,
        "mtld_threshold": _threshold(mtld_threshold),
        "mtld_strict": _flag(mtld_strict, "mtld_strict"),
        "mtld_min_factor": _whole(mtld_min_factor, "mtld_min_factor"),
        "mtld_combine": mtld_combine,
        "mtld_ma_combine": mtld_ma_combine,
        "mtld_ma_wrap": mtld_ma_wrap,
        "vocd_seed": int(vocd_seed),
        "msttr_segment": _whole(0 if msttr_segment is None else msttr_segment, "msttr_segment"),
        "hdd_sample": _whole(hdd_sample, "hdd_sample"),
    }


class _Progress:
    """What the core reports, (tokens, texts) so far, shown: to a callable
    as the tokens counted so far (and once more at the end, the final
    count), or with progress=True as a bar, tqdm's (its notebook form in a
    notebook) or else a plain line on standard error, with the total, the
    share and the time left where the texts' number is known."""

    def __init__(self, progress, texts=None):
        self.user = None
        self.bar = None
        self.line = None
        self.texts = texts  # the texts in all, when known
        self.base = (0, 0)  # counts of the pieces before this one
        self.last = None
        if progress is None or progress is False:
            return
        if callable(progress):
            self.user = progress
        elif progress is True:
            try:
                from tqdm.auto import tqdm
            except ImportError:
                self.line = _ProgressLine(texts)
            else:
                self.bar = tqdm(total=texts, unit=" texts" if texts else " tokens", unit_scale=not texts)
        else:
            raise TypeError("progress: True, False, None or a callable taking the tokens counted so far")

    def __bool__(self):
        return self.user is not None or self.bar is not None or self.line is not None

    def piece(self, tokens, texts):
        """The counts of the pieces done, before the next one reports."""
        self.base = (tokens, texts)

    def __call__(self, tokens, texts):
        tokens, texts = self.base[0] + tokens, self.base[1] + texts
        self.last = (tokens, texts)
        if self.user is not None:
            self.user(tokens)
        elif self.bar is not None:
            self.bar.update((texts if self.texts else tokens) - self.bar.n)
            if self.texts:
                self.bar.set_postfix_str(f"{tokens / 1e6:.1f} M tokens", refresh=False)
        elif self.line is not None:
            self.line.show(tokens, texts)

    def close(self):
        if self.bar is not None:
            self.bar.close()
        if self.line is not None:
            if self.last is not None:
                self.line.show(*self.last, final=True)
            self.line.close()


class _ProgressLine:
    """A line on standard error, over itself, at most twice a second."""

    def __init__(self, texts):
        import sys
        import time
        self.stream, self.clock, self.texts = sys.stderr, time.monotonic, texts
        self.start = self.last = self.clock()
        self.shown = False

    def show(self, tokens, texts, final=False):
        now = self.clock()
        if not final and self.shown and now - self.last < 0.5:
            return
        self.last, self.shown = now, True
        line = f"{tokens:,} tokens"
        if self.texts:
            share = texts / self.texts
            line = f"{texts:,} of {self.texts:,} texts ({100 * share:.1f} %), " + line
            if 0 < share < 1:
                line += f", {(now - self.start) * (1 / share - 1):.0f} s left"
        self.stream.write("\r" + line.ljust(70))
        self.stream.flush()

    def close(self):
        if self.shown:
            self.stream.write("\n")
            self.stream.flush()


def _call(function, *arguments, progress=None, texts=None):
    report = _Progress(progress, texts)
    try:
        return function(*arguments, report if report else None)
    finally:
        report.close()


def _frame(columns):
    if _pandas is None:
        return columns
    # The columns' own arrays, not copied into one block: they are the
    # frame's alone, and a copy of every column would cost more than the run.
    return _pandas.DataFrame(columns, copy=False)


_COMMON = dict(lag=100, every=1, format="standard", case_sensitive=True, measures=(), mtld_threshold="0.72",
               mtld_strict=False, mtld_min_factor=0, mtld_combine="values", msttr_segment=None, hdd_sample=42,
               mtld_ma_combine="pooled", mtld_ma_wrap="once", vocd_seed=20001)


def _split(options):
    unknown = set(options) - set(_COMMON)
    if unknown:
        raise TypeError(f"unexpected argument {sorted(unknown)[0]!r}")
    merged = dict(_COMMON)
    merged.update(options)
    return merged


def along(source=None, lag=100, every=1, measures=(), *, texts=None, tokens=None, files=None, both_passes=False,
          chunk_windows=None, progress=None, recursive=False, **options):
    """The window's figures along the text: one row per reported window.

    Columns: ``token`` (the window's last token, counted from the start of the
    run), ``text`` (the name of the text it ends in, a pandas categorical:
    the dict's key, the path or ``text K``), ``text_index`` (that text's place
    among the inputs, from 0), ``types``, ``hapax``,
    ``entropy`` (bits) and one column per chosen measure (its short name, see
    :data:`MEASURES`, with ``_`` for ``-``; NaN where undefined); with ``both_passes=True`` also the
    second pass over all texts, with a ``pass`` column (1 or 2). Every
    ``every``-th full window is reported. A ``pandas.DataFrame`` when pandas
    can be imported, else a dict of numpy arrays.

    Options as :func:`per_text`: ``format``, ``case_sensitive``, ``hdd_sample``
    and the rest. ``chunk_windows=N`` gives an iterator of frames of at most N
    rows instead of one frame. ``progress=True`` shows a tqdm bar; a callable
    is called with the tokens counted so far. Ctrl+C stops the run.

    >>> along(tokens=["a", "b", "a", "c"], lag=2)["types"].tolist()
    [2, 2, 2]
    """
    o = _split(options)
    o["lag"], o["every"], o["measures"] = lag, every, measures
    settings = _settings(**o, along_only=True)
    items, names = _sources.items_of(*_sources.given(source, texts, tokens, files), _flag(recursive, "recursive"))
    if chunk_windows is not None:
        size = _whole(chunk_windows, "chunk_windows", 1)
        report = _Progress(progress)
        both = _flag(both_passes, "both_passes")
        chunks = _lexaret.Chunks(items, settings, size, both, report if report else None)
        return _chunks(chunks, both, report, names)
    # The texts' measures are not returned here: not kept.
    both = _flag(both_passes, "both_passes")
    out = _call(_lexaret.in_memory, items, settings, both, "none", 1, progress=progress)
    return _frame(_columns(out, both, names))


def _text_labels(index, names):
    """Each window's text by name, a pandas categorical of the texts' names in
    input order (a name given twice one category), or without pandas a numpy
    array of the names."""
    unique = list(dict.fromkeys(names))
    if len(unique) == len(names):
        codes = index
    else:
        place = {n: k for k, n in enumerate(unique)}
        codes = _numpy.array([place[n] for n in names], dtype=_numpy.int64)[index]
    if _pandas is None:
        return _numpy.array(unique, dtype=object)[codes]
    return _pandas.Categorical.from_codes(codes.astype(_numpy.int64, copy=False), categories=unique)


def _columns(out, both_passes, names):
    columns = {"token": out["token"], "text": _text_labels(out["text"], names), "text_index": out["text"]}
    if both_passes:
        columns["pass"] = out["pass"]
    columns.update(types=out["types"], hapax=out["hapax"], entropy=out["entropy"])
    for short, values in out["measures"]:
        columns[short.replace("-", "_")] = values  # herdan-c as herdan_c: a name pandas can take as an attribute
    return columns


def _chunks(chunks, both_passes, report, names):
    """The frames of a run a chunk at a time; the run waits while two are
    waiting, so memory stays small; closing the iterator stops the run."""
    try:
        for out in chunks:
            yield _frame(_columns(out, both_passes, names))
    finally:
        chunks.close()
        report.close()


def per_text(source=None, lag=100, measures=(), *, texts=None, tokens=None, files=None, window=True, jobs=None,
             progress=None, text=None, name=None, recursive=False, **options):
    """One row per text: its figures over its own windows and over it whole.

    Columns: ``name`` (the dict's key, the path, or ``text K``), ``tokens``, the
    averages over the text's full windows ``types``, ``hapax``, ``entropy``
    (NaN for a text shorter than the lag), then for each chosen measure along
    the window its mean over the text's windows (``<name>_mean``) and its
    value over the whole text (``<name>``), then the measures of the text's
    order (``mtld``, ``mtld_ma_bid``, ``mtld_ma_wrap``, ``msttr``, ``vocd_d``)
    when chosen. Each text is counted by a window of its own, so that its
    values are a function of the text and the settings alone: the same bits
    alone, anywhere in a list, in any order or shard. The whole-text values
    and the measures of the text's order are those of ``lexaret-batch``'s
    per-text file; the averages differ from its averages file, whose window
    runs on from text to text, at most in the last digits of the entropy.

    Inputs besides those of every function: a ``pandas.DataFrame`` (``text=``
    its texts' column, default ``"text"``; ``name=`` its names' column,
    default its index) and any other iterable of ``(name, text)`` pairs, such
    as a generator. These, a pandas Series and ``texts=`` given as anything
    but a list, tuple, array or dict are read a few thousand texts at a time,
    never all held at once.

    ``window=False``: no window moves over the texts; only ``name``,
    ``tokens``, the whole-text values and the measures of the text's order
    are computed and returned (the averages and ``_mean`` columns left out),
    several times faster when those are all that is wanted. The lag then
    only sets MSTTR's default segment.

    ``jobs``: the threads the texts are counted on (default: the processors
    the process may use; 1 for one thread, the right value inside dask or
    any other pool of workers). Any number gives the same bits.

    Options: ``format`` (one of :data:`FORMATS`), ``case_sensitive``,
    ``mtld_threshold`` (a decimal fraction, '0.72'), ``mtld_strict``,
    ``mtld_min_factor``, ``mtld_combine`` ('values' or 'factors'),
    ``mtld_ma_combine`` ('pooled': MTLD-MA-Bid the mean length of both
    directions' factors; 'directions': the mean of the two directions'
    means), ``mtld_ma_wrap`` ('once': MTLD-MA-Wrap's walks once round
    the text; 'doubled': on over the text written out twice),
    ``vocd_seed`` (vocd-D's samples' seed, 20001),
    ``msttr_segment`` (default the lag), ``hdd_sample`` (42).

    >>> per_text({"a": "the cat saw the dog", "b": "a b a b"}, lag=2, measures=["ttr"])["ttr"].tolist()
    [0.8, 0.5]
    """
    o = _split(options)
    # No window is reported: none is returned here, and the texts' figures
    # are the same whatever `every` is.
    chosen = _measures(measures)
    # MATTR is TTR's mean over the windows, under its own name; TTR's own
    # columns only when TTR was chosen too.
    mattr = None if _MATTR not in chosen else ("also" if "ttr" in chosen else "only")
    o["lag"], o["every"], o["measures"] = lag, 0, [m for m in chosen if m != _MATTR] + (["ttr"] if mattr else [])
    settings = _settings(**o)
    road = "window" if _flag(window, "window") else "whole"
    if mattr and road == "whole":
        raise ValueError("measures: 'mattr' is the mean TTR of a text's windows, and window=False moves none")
    threads = 0 if jobs is None else _whole(jobs, "jobs", 1)
    keyword, value = _sources.given(source, texts, tokens, files)
    pairs = _sources.pairs_of(keyword, value, text, name)
    if pairs is None:
        if text is not None or name is not None:
            raise TypeError("text, name: columns of a pandas.DataFrame source only")
        items, names = _sources.items_of(keyword, value, _flag(recursive, "recursive"))
        # Checked whole, counted a few thousand at a time: the core's copy of
        # the texts is of one piece at a time, never of all.
        pieces = ((items[k:k + _TEXTS_AT_ONCE], names[k:k + _TEXTS_AT_ONCE])
                  for k in range(0, len(items), _TEXTS_AT_ONCE))
        return _counted(pieces, settings, road, threads, mattr, _Progress(progress, len(items)), keyword)
    # A few thousand texts at a time: each text's figures are its own, so
    # the pieces put together are one call's.
    report = _Progress(progress, len(value) if _pandas is not None and isinstance(
        value, (_pandas.Series, _pandas.DataFrame)) else None)
    pieces = (([_sources.data_item(v, f"{keyword}[{n!r}]") for n, v in chunk], [str(n) for n, _ in chunk])
              for chunk in _sources.chunked(pairs, _TEXTS_AT_ONCE))
    return _counted(pieces, settings, road, threads, mattr, report, keyword)


def _counted(pieces, settings, road, threads, mattr, report, keyword):
    """The frame of (items, names) pieces counted one after the other, their
    progress one bar."""
    columns, done, texts_done = [], 0, 0
    try:
        for items, names in pieces:
            report.piece(done, texts_done)
            out = _lexaret.in_memory(items, settings, False, road, threads, report if report else None)
            done += int(out["text_tokens"].sum())
            texts_done += len(items)
            columns.append(_text_columns(out, names, road, mattr))
    finally:
        report.close()
    if not columns:
        raise ValueError(f"{keyword}: no text in it")
    return _frame({key: _concatenated([p[key] for p in columns]) for key in columns[0]})

_TEXTS_AT_ONCE = 8192


def per_text_frame(frame, text="text", name=None, lag=100, measures=(), *, window=True, **options):
    """:func:`per_text` of a ``pandas.DataFrame``'s texts, on one thread, for
    the engines that hand a function one partition at a time
    (``dask.dataframe.map_partitions``, Spark's ``mapInPandas``): the
    columns are those of :func:`per_text_meta` for the same settings, an
    empty partition included. ``text``: the texts' column; ``name``: the
    names' column (default the index). Every partition's rows are the rows
    one call over the whole corpus gives its texts, to the last bit.
    """
    if _pandas is None:
        raise ImportError("per_text_frame needs pandas")
    if not isinstance(frame, _pandas.DataFrame):
        raise TypeError(f"frame: a pandas.DataFrame, not {type(frame).__name__}")
    if len(frame) == 0:
        return per_text_meta(lag, measures, window=window, **options)
    return per_text(frame, lag, measures, window=window, jobs=1, text=text, name=name, **options)


def per_text_meta(lag=100, measures=(), *, window=True, **options):
    """The empty frame of :func:`per_text_frame`'s columns and types for these
    settings (``meta=`` for dask; its ``dtypes`` give Spark's schema):
    ``name`` (object), ``tokens`` (uint64), ``types``, ``hapax``,
    ``entropy``, then ``<measure>_mean`` and ``<measure>`` for each chosen
    measure along the window, then the chosen measures of the text's order
    (all float64); with ``window=False`` only ``name``, ``tokens`` and the
    measures' values."""
    return per_text(texts={"": "a"}, lag=lag, measures=measures, window=window, jobs=1, **options).iloc[:0]


def _text_columns(out, names, road, mattr=None):
    """`mattr`: None, "also" (beside TTR's columns) or "only" (in place of them)."""
    columns = {"name": names, "tokens": out["text_tokens"]}
    if road == "window":
        columns.update(types=out["text_types"], hapax=out["text_hapax"], entropy=out["text_entropy"])
    for short, values in out["text_means"]:
        if short == "ttr" and mattr:
            if mattr == "also":
                columns["ttr_mean"] = values
            columns[_MATTR] = values
            continue
        columns[short.replace("-", "_") + "_mean"] = values
    for short, values in out["text_values"]:
        if short == "ttr" and mattr == "only":
            continue
        columns[short.replace("-", "_")] = values
    return columns


def _concatenated(parts):
    if isinstance(parts[0], list):
        return [x for part in parts for x in part]
    return _numpy.concatenate(parts)


def distributions(source=None, lag=100, *, texts=None, tokens=None, files=None, progress=None, recursive=False,
                  **options):
    """The distributions of the three figures over every full window of both passes.

    A dict ``{"types": ..., "hapax": ..., "entropy": ...}``, each a frame (or a
    dict of arrays) with ``value`` and ``windows`` columns: the class values
    from the smallest up and how many windows fell in each, as the
    distribution file has them (entropy in classes of 0.01 bit).
    """
    o = _split(options)
    o["lag"], o["every"] = lag, 0
    settings = _settings(**o)
    items, _ = _sources.items_of(*_sources.given(source, texts, tokens, files), _flag(recursive, "recursive"))
    out = _call(_lexaret.in_memory, items, settings, True, "none", 1, progress=progress)
    return {name: _frame({"value": values, "windows": counts})
            for name, (values, counts) in zip(("types", "hapax", "entropy"), out["distributions"])}


def run(paths, out="Output", lag=100, every=1, measures=(), *, progress=None, recursive=False, **options):
    """The processing run on files: writes exactly the files ``lexaret-batch`` writes.

    ``paths``: a path or a list of paths (files, each used as given; a folder
    gives its texts, and with ``recursive=True`` those of its folders too).
    ``out``: the stem of the result files (``OUT-Series.txt``,
    ``OUTDistribution.txt``, ``OUTAverage.txt`` and, with measures, the
    measures files). Returns a dict with ``message`` ("Done!" and any
    warnings), ``warnings`` and ``tokens``. Raises :class:`Error` when the run
    fails; Ctrl+C stops it as the Stop button does (the series lines so far
    are kept, nothing else written).
    """
    o = _split(options)
    o["lag"], o["every"], o["measures"] = lag, every, measures
    settings = _settings(**o)
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    if not isinstance(paths, (list, tuple)) or not all(isinstance(p, (str, bytes, os.PathLike)) for p in paths):
        raise TypeError("paths: a path or a list of paths")
    if not isinstance(out, (str, bytes, os.PathLike)):
        raise TypeError("out: a path (the result files' stem)")
    names = [_sources.path_of(p, f"paths[{k}]") for k, p in enumerate(paths)]
    stem = _sources.path_of(out, "out")
    if not stem or stem.endswith(tuple(s for s in (os.sep, os.altsep) if s)):
        raise ValueError(f"out: a stem that names a file, such as 'results/run', not {stem!r}")
    return _call(_lexaret.run_files, names, stem, settings, _flag(recursive, "recursive"), progress=progress)


def tokens(source=None, format="standard", case_sensitive=True, *, texts=None, tokens=None, files=None):
    """The tokens of one text as a run cuts and counts them: a ``str`` (or
    ``texts=``), a path (or ``files=``) or a token sequence (``tokens=``).
    A list of str, each distinct token one object shared by its places (a
    few bytes a token); Ctrl+C stops it."""
    keyword, value = _sources.given(source, texts, tokens, files)
    if keyword == "source" and isinstance(value, (list, tuple)) and all(isinstance(t, str) for t in value):
        value, keyword = value, "tokens"  # one text only: a list of str can be nothing but its tokens
    items, _ = _sources.items_of(keyword, value)
    if len(items) != 1:
        raise ValueError(f"{keyword}: tokens() takes one text, not {len(items)}")
    return _lexaret.tokens(items[0], format, _flag(case_sensitive, "case_sensitive"))
