# The same bits as lexaret-batch and the Python module, for the same input
# and settings: on every format, with measures along the window and of the
# text's order. LEXARET_BATCH and LEXARET_PYTHON name them (the project's
# test command sets both); without them these tests are skipped.

batch <- Sys.getenv("LEXARET_BATCH")
python <- Sys.getenv("LEXARET_PYTHON")

# Texts of every format's liking: words, marks, Arabic, one token a line.
fixture <- function(dir) {
  texts <- c(
    one = "The cat saw the dog. The dog saw the cat, and the cat ran! Ran, cat, ran.",
    two = paste(rep("a b c a d e a b f g a h", 20), collapse = " "),
    three = "\u0627\u0644\u0643\u062a\u0627\u0628 \u0643\u062a\u0627\u0628 \u0627\u0644\u0643\u062a\u0627\u0628 word word",
    four = "alpha\nbeta\nalpha\ngamma\nbeta\nalpha\ndelta\nalpha\n")
  paths <- file.path(dir, paste0(names(texts), ".txt"))
  for (k in seq_along(texts)) writeBin(charToRaw(enc2utf8(texts[[k]])), paths[[k]])
  paths
}

read_rows <- function(path) {
  lines <- strsplit(rawToChar(readBin(path, "raw", file.size(path))), "\r\n", fixed = TRUE)[[1]]
  lines[1] <- sub("^\ufeff", "", enc2utf8(lines[1]))
  lapply(lines, function(l) strsplit(l, "\t", fixed = TRUE)[[1]])
}

test_that("run() writes lexaret-batch's files byte for byte", {
  skip_if(batch == "", "LEXARET_BATCH is not set")
  dir <- withr_tempdir()
  paths <- fixture(dir)
  for (format in c("standard", "arabic", "lines", "spaces", "tabs")) {
    system2(batch, c("--format", format, "--lag", "3", "--every", "2", "--measures", "ttr,hdd,maas,mtld,msttr",
                     "--out", shQuote(file.path(dir, "batch")), shQuote(paths)), stdout = FALSE, stderr = FALSE)
    suppressWarnings(run(paths, file.path(dir, "r"), lag = 3, every = 2, format = format,
                         measures = c("ttr", "hdd", "maas", "mtld", "msttr")))
    for (suffix in c("-Series.txt", "Distribution.txt", "Average.txt", "-Measures.txt", "-MeasureMeans.txt",
                     "-PerText.txt", "-Settings.txt")) {
      b <- readBin(file.path(dir, paste0("batch", suffix)), "raw", 1e7)
      r <- readBin(file.path(dir, paste0("r", suffix)), "raw", 1e7)
      expect_identical(r, b, label = paste(format, suffix))
    }
  }
})

test_that("per_text's whole-text values are the per-text file's, to the last digit", {
  skip_if(batch == "", "LEXARET_BATCH is not set")
  dir <- withr_tempdir()
  paths <- fixture(dir)
  measures <- c("ttr", "hdd", "yule", "mtld", "mtld-ma-bid", "msttr", "vocd-d")
  for (format in c("standard", "lines", "spaces")) {
    system2(batch, c("--format", format, "--lag", "3", "--per-text-only", "--measures", paste(measures, collapse = ","),
                     "--out", shQuote(file.path(dir, "pt")), shQuote(paths)), stdout = FALSE, stderr = FALSE)
    rows <- read_rows(file.path(dir, "pt-PerText.txt"))
    got <- per_text(files = paths, lag = 3, format = format, measures = measures, window = FALSE)
    for (k in seq_along(paths)) {
      written <- rows[[k + 1]][-(1:2)]
      values <- unlist(got[k, c("ttr", "yule", "hdd", "mtld", "mtld_ma_bid", "msttr", "vocd_d")])  # the file's order
      # As the file writes numbers: its own number text.
      expect_identical(lexaret:::.number_text(unname(values)), written, label = paste(format, basename(paths[k])))
    }
  }
})

test_that("per_text gives the Python module's numbers, every bit", {
  skip_if(python == "", "LEXARET_PYTHON is not set")
  dir <- withr_tempdir()
  paths <- fixture(dir)
  script <- file.path(dir, "same.py")
  writeLines(c(
    "import sys, lexaret, pathlib",
    "frame = lexaret.per_text(files=[pathlib.Path(p) for p in sys.argv[2:]], lag=3,",
    "                         measures=['ttr', 'hdd', 'mtld', 'mtld_ma_wrap', 'msttr', 'mattr'])",
    "frame.drop(columns=['name']).to_csv(sys.argv[1], float_format='%.17g', index=False)"), script)
  status <- system2(python, c(shQuote(script), shQuote(file.path(dir, "py.csv")), shQuote(paths)))
  expect_identical(status, 0L)
  py <- utils::read.csv(file.path(dir, "py.csv"))
  r <- as.data.frame(per_text(files = paths, lag = 3, measures = c("ttr", "hdd", "mtld", "mtld_ma_wrap", "msttr", "mattr")))
  for (column in names(py)) expect_identical(r[[column]], as.numeric(py[[column]]), label = column)
  windows <- along(files = paths, lag = 3, measures = c("ttr", "hdd"))
  expect_identical(nrow(windows), as.integer(sum(r$tokens) - 2))
})
