#!/bin/sh
# Builds the R package, checks it (R CMD check --no-manual), installs it
# into build/R and runs its testthat tests against what is installed, with
# lexaret-batch and the Python module beside it to compare their bits.
# Called by scripts/test.sh after the native build.
set -eu
cd "$(dirname "$0")/.."
sh scripts/build-r.sh --check
# The help pages are those roxygen2 makes from R/lexaret.R's comments.
rm -rf build/R-package/help && cp -r r build/R-package/help
Rscript -e 'roxygen2::roxygenise("build/R-package/help", load_code = roxygen2::load_source)' > /dev/null 2>&1
diff -r r/man build/R-package/help/man || { echo "r/man is not what roxygen2 makes of r/R: run Rscript -e 'roxygen2::roxygenise(\"r\", load_code = roxygen2::load_source)'"; exit 1; }
LEXARET_BATCH="$PWD/build/lexaret-batch" LEXARET_PYTHON="$PWD/build/venv/bin/python" R_LIBS="$PWD/build/R" \
  Rscript -e 'res <- testthat::test_dir("r/tests/testthat", package = "lexaret", load_package = "installed",
                                        reporter = "summary", stop_on_failure = TRUE)'
