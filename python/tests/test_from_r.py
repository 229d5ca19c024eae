"""The module from R, through reticulate, as an R user calls it: a path
given as R's character string through files=, R's numbers (lag = 2 is a
double there), a named list of texts; a path given as a text is refused with
the fix."""
import shutil
import subprocess
import sys

import pytest

import lexaret

RSCRIPT = shutil.which("Rscript")


def test_from_r_through_reticulate(tmp_path):
    if RSCRIPT is None or subprocess.run([RSCRIPT, "-e", "library(reticulate)"], capture_output=True).returncode:
        pytest.skip("R with reticulate is not installed")
    (tmp_path / "ruth.txt").write_text("and ruth said to naomi entreat me not to leave thee", encoding="utf-8")
    script = tmp_path / "calls.R"
    script.write_text(f"""
library(reticulate)
use_python("{sys.executable}", required = TRUE)
lexaret <- import("lexaret")
f <- lexaret$per_text(files = "ruth.txt", lag = 2, measures = c("ttr", "mtld"))
cat(f$name, f$tokens, format(f$mtld, digits = 15), "\\n")
t <- lexaret$per_text(list(a = "the cat saw the dog", b = "a b a b"), lag = 2)
cat(t$name, t$tokens, "\\n")
e <- tryCatch(lexaret$per_text("ruth.txt", lag = 2), error = function(e) conditionMessage(e))
cat(grepl("names a file", e), grepl("files=", e), "\\n")
""", encoding="utf-8")
    out = subprocess.run([RSCRIPT, str(script)], cwd=tmp_path, capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    lines = out.stdout.splitlines()
    want = lexaret.per_text(files=tmp_path / "ruth.txt", lag=2, measures=["ttr", "mtld"])
    assert lines[0].split() == ["ruth.txt", "11", format(want["mtld"][0], ".15g")]
    assert lines[1].split() == ["a", "b", "5", "4"]
    assert lines[2].split() == ["TRUE", "TRUE"]
