"""Other tools' conventions, reproduced by Lexaret's settings as
docs/measures.md's table says, on real prose (the GPL's text, which every
Debian system has). The tools are not run: each is written out here in
plain Python as its code defines the measure."""
import math
import pathlib
import statistics

import pytest

import lexaret

PROSE = pathlib.Path("/usr/share/common-licenses/GPL-3")


def _walk(tokens, start, limit, minimum):
    """lexical_diversity's factor from `start`: tokens taken until the TTR
    falls below .72 with at least `minimum` of them; None if it never does
    within `limit` tokens."""
    seen = set()
    for length in range(1, limit + 1):
        seen.add(tokens[start + length - 1])
        if len(seen) / length < .72 and length >= minimum:
            return length
    return None


def _mean(lengths):
    """The mean; NaN for none (Lexaret's N/A where the tool has nothing to
    average)."""
    return statistics.fmean(lengths) if lengths else math.nan


def _mtld_ma_bid(tokens, minimum=10):
    """lexical_diversity's mtld_ma_bid: each direction's walks from every
    token to the text's end, the mean of the complete ones' lengths; the
    mean of the two directions' means."""
    means = []
    for text in (tokens, tokens[::-1]):
        lengths = [length for i in range(len(text)) if (length := _walk(text, i, len(text) - i, minimum))]
        means.append(_mean(lengths))
    return (means[0] + means[1]) / 2


def _mtld_ma_wrap(tokens, minimum=10):
    """lexical_diversity's mtld_ma_wrap: the text written out twice, a walk
    from each token of the first copy on to the end of the second."""
    double = tokens + tokens
    lengths = [length for i in range(len(tokens)) if (length := _walk(double, i, len(double) - i, minimum))]
    return _mean(lengths)


@pytest.fixture(scope="module")
def prose():
    if not PROSE.exists():
        pytest.skip(f"{PROSE} is not on this system")
    return lexaret.tokens(PROSE, case_sensitive=False)


# Passages whose TTR stays above the threshold (where walks once round
# end short of a factor and the doubled text matters), others, the whole.
@pytest.mark.parametrize("start, length", [(0, 25), (0, 40), (301, 100), (1000, 60), (1000, 400), (0, None)])
def test_lexical_diversity_moving_averages(prose, start, length):
    tokens = prose[start:] if length is None else prose[start:start + length]
    settings = dict(mtld_strict=True, mtld_min_factor=10, mtld_ma_combine="directions", mtld_ma_wrap="doubled")
    got = lexaret.per_text(tokens=tokens, measures=["mtld_ma_bid", "mtld_ma_wrap"], window=False, **settings)
    assert got["mtld_ma_bid"][0] == pytest.approx(_mtld_ma_bid(tokens), rel=1e-9, abs=0, nan_ok=True)
    assert got["mtld_ma_wrap"][0] == pytest.approx(_mtld_ma_wrap(tokens), rel=1e-9, abs=0)
    if len(set(tokens)) / len(tokens) > .72:
        once = lexaret.per_text(tokens=tokens, measures=["mtld_ma_wrap"], window=False,
                                **dict(settings, mtld_ma_wrap="once"))["mtld_ma_wrap"][0]
        assert math.isnan(once) or once != got["mtld_ma_wrap"][0]
