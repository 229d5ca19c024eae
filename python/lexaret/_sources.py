"""What goes in: the inputs of every function, told apart by their type or by
the keyword they come with, never by guessing from what they hold.

- ``source`` (the first argument): a ``str`` is one text (refused when it names
  an existing file or folder, which a user most likely meant to read); a path
  (``os.PathLike``) is a file, or a folder of texts; a ``dict`` names its texts
  (each value a text, a path or a token list); a list or tuple holds paths or
  token lists (a list of plain ``str`` could be many texts or one tokenized
  text, and is refused with the keyword to say which); a ``pandas.Series``
  holds texts named by its index.
- ``texts=``: a ``str``, or any sequence or iterable of ``str`` (a list, a
  numpy array, a pandas Series, a generator), each one text.
- ``tokens=``: one token sequence (a sequence of ``str``), or several (a
  sequence of such sequences).
- ``files=``: a path (a ``str`` too) or several, each a file or a folder.
"""

import collections.abc
import os
import warnings

from . import _lexaret

KIND_FILE, KIND_TEXT, KIND_TOKENS = 0, 1, 2

try:
    import numpy as _numpy
except ImportError:  # pragma: no cover - numpy comes with the package
    _numpy = None

try:
    import pandas as _pandas
except ImportError:
    _pandas = None

# Longer strings, or ones holding a line break, are never taken for a name.
_LONGEST_NAME = 4096


def path_of(value, argument):
    """A path (str, bytes or os.PathLike) as the str the core takes, refused
    as Python's open refuses it (an embedded NUL) or naming it (a name that
    is not UTF-8, as os.fsdecode gives one)."""
    path = os.fspath(value)
    if isinstance(path, bytes):
        path = os.fsdecode(path)
    if "\0" in path:
        raise ValueError(f"{argument}: embedded null character")
    try:
        path.encode("utf-8")
    except UnicodeEncodeError:
        raise ValueError(f"{argument}: the name {path!r} is not UTF-8 text; Lexaret takes file names in UTF-8") from None
    return path


def _names_a_file(text):
    if len(text) >= _LONGEST_NAME or "\n" in text or "\r" in text or "\0" in text or not text.strip():
        return False
    try:
        return os.path.exists(text)
    except (OSError, ValueError):
        return False


def _text(value, argument, check_name=True):
    """A str as a text; one that names a file or folder is refused (a str
    given by texts= is never looked at)."""
    if check_name and _names_a_file(value):
        raise ValueError(
            f"{argument}: {value!r} names a file or folder, and a str is a text, not a name: read it with "
            f"pathlib.Path({value!r}) or files={value!r}; to measure the string itself, pass texts={value!r}")
    return (KIND_TEXT, value, None, argument)


def _is_sequence(value):
    """A list, tuple or one-dimensional numpy array or pandas Series."""
    if isinstance(value, (list, tuple)):
        return True
    if _numpy is not None and isinstance(value, _numpy.ndarray):
        return value.ndim == 1
    return _pandas is not None and isinstance(value, _pandas.Series)


def _as_list(value):
    return value.tolist() if not isinstance(value, (list, tuple)) else value


def _token_list(value, argument):
    """One token sequence, as the list or tuple of str the core reads (each
    token checked there)."""
    tokens = _as_list(value)
    if tokens and not isinstance(tokens[0], str):
        raise TypeError(f"{argument}: a token sequence holds str, not {type(tokens[0]).__name__}")
    return (KIND_TOKENS, None, tokens, argument)


def folder_items(value, argument, recursive, str_is_path=False):
    """The texts a path stands for when it names a folder, as (items, names);
    None for any other value. A str or bytes is a path only with
    `str_is_path` (files=). What the folder left out is warned of."""
    if not isinstance(value, os.PathLike) and not (str_is_path and isinstance(value, (str, bytes))):
        return None
    path = path_of(value, argument)
    found = _lexaret.folder_texts(path, recursive)
    if found is None:
        return None
    texts, notes = found
    if not texts:
        raise ValueError(f"{argument}: " + (" ".join(notes) or f"the folder {path!r} holds no text file"))
    for note in notes:
        warnings.warn(note, stacklevel=5)
    return [(KIND_FILE, t, None, argument) for t in texts], texts


def one_item(value, argument):
    """One text of a dict, a pair or a list: a str, a path or a token list."""
    if isinstance(value, os.PathLike):
        path = path_of(value, argument)
        if os.path.isdir(path):
            raise ValueError(f"{argument}: {path!r} is a folder, which stands for many texts: pass it as the "
                             "source, in a list or as files=, not as one text")
        return (KIND_FILE, path, None, argument)
    if isinstance(value, str):
        return _text(value, argument)
    if _is_sequence(value):
        return _token_list(value, argument)
    if isinstance(value, bytes):
        raise TypeError(f"{argument}: bytes are not a text; decode them first (Lexaret reads UTF-8 files by path)")
    raise TypeError(f"{argument}: expected a str, a path or a list of token strings, not {type(value).__name__}")


_AMBIGUOUS = ("a list of str may be many texts or one tokenized text: pass texts=[...] for texts, "
              "tokens=[...] for one text's tokens, or files=[...] for file names")


def _many(values, argument, recursive, kind):
    """A list's items: paths and token lists (kind None), texts, or files."""
    items, names = [], []
    for k, value in enumerate(values):
        where = f"{argument}[{k}]"
        if kind == "texts":
            items.append(_checked_text(value, where))
            names.append(f"text {len(names)}")
            continue
        if kind == "files":
            if not isinstance(value, (str, bytes, os.PathLike)):
                raise TypeError(f"{where}: files= holds paths, not {type(value).__name__}")
            folder = folder_items(value, where, recursive, str_is_path=True)
            if folder is not None:
                items += folder[0]
                names += folder[1]
                continue
            items.append((KIND_FILE, path_of(value, where), None, where))
            names.append(items[-1][1])
            continue
        if isinstance(value, str):
            raise TypeError(f"{where}: {_AMBIGUOUS}")
        folder = folder_items(value, where, recursive)
        if folder is not None:
            items += folder[0]
            names += folder[1]
            continue
        item = one_item(value, where)
        items.append(item)
        names.append(item[1] if item[0] == KIND_FILE else f"text {len(names)}")
    if not items:
        raise ValueError(f"{argument}: no text in it")
    return items, names


def given(source, texts, tokens, files):
    """The one input given, as (keyword, value); a clear error for none or
    several."""
    chosen = [(k, v) for k, v in (("source", source), ("texts", texts), ("tokens", tokens), ("files", files))
              if v is not None]
    if len(chosen) != 1:
        raise TypeError("give the input once: a source, or one of texts=, tokens=, files=" +
                        (f" (given: {', '.join(k for k, _ in chosen)})" if chosen else ""))
    return chosen[0]


def items_of(keyword, value, recursive=False):
    """An input held whole, as (items, names): the core's (kind, text or
    path, tokens, argument) tuples and each text's name."""
    if keyword == "texts":
        if isinstance(value, str):
            return [_text(value, keyword, check_name=False)], ["text 0"]
        if isinstance(value, dict) or (_pandas is not None and isinstance(value, _pandas.Series)):
            return _named(value.items(), keyword, _checked_text)  # named by its keys, a Series by its index
        if isinstance(value, (bytes, os.PathLike)) or not isinstance(value, collections.abc.Iterable):
            raise TypeError(f"texts: a str or several, not {type(value).__name__}")
        return _many(_as_list(value) if _is_sequence(value) else list(value), keyword, recursive, "texts")
    if keyword == "tokens":
        if isinstance(value, (str, bytes, dict)) or not isinstance(value, collections.abc.Iterable):
            raise TypeError(f"tokens: a sequence of token strings, or several, not {type(value).__name__}")
        tokens = _as_list(value) if _is_sequence(value) else list(value)
        if not tokens:
            raise ValueError("tokens: an empty list: neither a token nor a text")
        if isinstance(tokens[0], str):
            return [_token_list(tokens, keyword)], ["text 0"]
        items = [_token_list(t, f"tokens[{k}]") if _is_sequence(t) else _not_tokens(t, f"tokens[{k}]")
                 for k, t in enumerate(tokens)]
        return items, [f"text {k}" for k in range(len(items))]
    if keyword == "files":
        if isinstance(value, (str, bytes, os.PathLike)):
            value = [value]
        if not isinstance(value, collections.abc.Iterable) or isinstance(value, dict):
            raise TypeError(f"files: a path or several, not {type(value).__name__}")
        return _many(_as_list(value) if _is_sequence(value) else list(value), keyword, recursive, "files")
    return _source_items(value, recursive)


def _not_tokens(value, argument):
    raise TypeError(f"{argument}: a token sequence is a list of str, not {type(value).__name__}")


def _checked_text(value, where):
    if not isinstance(value, str):
        raise TypeError(f"{where}: texts= holds str, not {type(value).__name__}")
    return _text(value, where, check_name=False)


def _named(pairs, argument, item):
    """(name, value) pairs, a name given twice kept twice."""
    pairs = list(pairs)
    if not pairs:
        raise ValueError(f"{argument}: no text in it")
    return [item(v, f"{argument}[{k!r}]") for k, v in pairs], [str(k) for k, _ in pairs]


def _source_items(source, recursive):
    argument = "source"
    folder = folder_items(source, argument, recursive)
    if folder is not None:
        return folder
    if isinstance(source, dict):
        return _named(source.items(), argument, one_item)
    if _pandas is not None and isinstance(source, _pandas.Series):
        return _named(source.items(), argument, data_item)
    if isinstance(source, (str, os.PathLike)):
        item = one_item(source, argument)
        return [item], [item[1] if item[0] == KIND_FILE else "text 0"]
    if _numpy is not None and isinstance(source, _numpy.ndarray):
        raise TypeError(f"source: a numpy array: {_AMBIGUOUS}")
    if isinstance(source, (list, tuple)):
        if not source:
            raise ValueError("source: an empty list: neither a token nor a text")
        if all(isinstance(v, str) for v in source):
            raise TypeError(f"source: {_AMBIGUOUS}")
        return _many(source, argument, recursive, None)
    return [one_item(source, argument)], ["text 0"]


def pairs_of(keyword, value, text, name):
    """(name, text) pairs of an input read a piece at a time (per_text): a
    pandas object, an iterable of pairs, or texts= that is no list; None
    for the inputs held whole."""
    if keyword == "texts" and not isinstance(value, (str, dict, list, tuple)) and not (
            _numpy is not None and isinstance(value, _numpy.ndarray)):
        if _pandas is not None and isinstance(value, _pandas.Series):
            return _texts_pairs(value.items())
        if isinstance(value, collections.abc.Iterable) and not isinstance(value, (bytes, os.PathLike)):
            return _texts_pairs((f"text {k}", t) for k, t in enumerate(value))
        raise TypeError(f"texts: a str or several, not {type(value).__name__}")
    if keyword != "source":
        return None
    source = value
    if _pandas is not None and isinstance(source, _pandas.DataFrame):
        column = "text" if text is None else text
        if column not in source.columns:
            raise ValueError(f"text: the DataFrame has no column {column!r}; name its texts' column with text=")
        if name is not None and name not in source.columns:
            raise ValueError(f"name: the DataFrame has no column {name!r}")
        names = source.index if name is None else source[name]
        return zip(names, source[column])
    if _pandas is not None and isinstance(source, _pandas.Series):
        return source.items()
    if isinstance(source, (str, bytes, dict, list, tuple, os.PathLike)) or not hasattr(source, "__iter__"):
        return None
    if _numpy is not None and isinstance(source, _numpy.ndarray):
        return None
    return _checked_pairs(source)


def _texts_pairs(pairs):
    """The pairs of texts=: each a str."""
    for n, t in pairs:
        if not isinstance(t, str):
            raise TypeError(f"texts[{n!r}]: a text is a str, not {type(t).__name__}")
        yield n, t


def _checked_pairs(source):
    for k, pair in enumerate(source):
        if not isinstance(pair, tuple) or len(pair) != 2:
            raise TypeError(f"source[{k}]: an iterable source gives (name, text) pairs, not {type(pair).__name__}")
        yield pair


def data_item(value, argument):
    """A text of a Series, a DataFrame or pairs: data, so a str is a text
    whatever it holds; a path or a token list as in a dict."""
    if isinstance(value, str):
        return (KIND_TEXT, value, None, argument)
    return one_item(value, argument)


def chunked(pairs, size):
    chunk = []
    for pair in pairs:
        chunk.append(pair)
        if len(chunk) == size:
            yield chunk
            chunk = []
    if chunk:
        yield chunk
