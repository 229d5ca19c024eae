# A long call stops on an interrupt within a fraction of a second; the run's
# warnings are R warnings; any number of jobs gives the same bits.

test_that("an interrupt stops a long call within 0.2 s", {
  skip_on_os("windows")
  skip_if(Sys.which("perl") == "", "perl is not there to start R with Ctrl+C's default")
  # A session of its own, with Ctrl+C's default (a test run in the
  # background has it ignored), whose call takes many seconds: the moving
  # averages of words that come back only after 5,000 others. It tells
  # its number, then when the interrupt reached it.
  dir <- withr_tempdir()
  script <- file.path(dir, "long.R")
  writeLines(c(
    sprintf("library(lexaret, lib.loc = %s)", deparse(dirname(find.package("lexaret")))),
    sprintf("writeLines(as.character(Sys.getpid()), %s)", deparse(file.path(dir, "pid"))),
    "words <- paste0('w', 1:5000)",
    "text <- words[(seq_len(1e6) * 7919) %% 5000 + 1]",
    "r <- tryCatch(per_text(tokens = list(text), measures = 'all', jobs = 1),",
    "              interrupt = function(condition) 'interrupted')",
    sprintf("writeLines(c(r[1], format(as.numeric(Sys.time()), digits = 15)), %s)", deparse(file.path(dir, "done")))),
    script)
  system2("perl", c("-e", shQuote("$SIG{INT} = 'DEFAULT'; exec @ARGV"), file.path(R.home("bin"), "Rscript"),
                    shQuote(script)), wait = FALSE)
  for (k in 1:100) if (file.exists(file.path(dir, "pid"))) break else Sys.sleep(0.1)
  Sys.sleep(1.5)  # well into the call
  sent <- as.numeric(Sys.time())
  tools::pskill(as.integer(readLines(file.path(dir, "pid"))), tools::SIGINT)
  for (k in 1:200) if (file.exists(file.path(dir, "done"))) break else Sys.sleep(0.05)
  done <- readLines(file.path(dir, "done"))
  expect_identical(done[1], "interrupted")
  expect_lt(as.numeric(done[2]) - sent, 0.2)
})

test_that("the run's warnings are R warnings, and it says Done", {
  dir <- withr_tempdir()
  writeLines("a b", file.path(dir, "short.txt"))
  said <- character()
  report <- withCallingHandlers(run(file.path(dir, c("short.txt", "none.txt")), file.path(dir, "out"), lag = 5),
                                warning = function(w) {
                                  said <<- c(said, conditionMessage(w))
                                  invokeRestart("muffleWarning")
                                })
  expect_length(said, 3)
  expect_match(said[1], "fewer than the lag of 5")
  expect_match(said[2], "none.txt\" names no file")
  expect_match(report$message, "^Done!\nWith warnings:")
})

test_that("any number of jobs gives the same bits", {
  texts <- vapply(1:300, function(k) paste(paste0("w", (seq_len(20 + k) * k) %% 37), collapse = " "), "")
  names(texts) <- sprintf("t%03d", 1:300)
  one <- per_text(texts, lag = 10, measures = c("ttr", "hdd", "mtld", "msttr"), jobs = 1)
  four <- per_text(texts, lag = 10, measures = c("ttr", "hdd", "mtld", "msttr"), jobs = 4)
  all <- per_text(texts, lag = 10, measures = c("ttr", "hdd", "mtld", "msttr"))
  expect_identical(one, four)
  expect_identical(one, all)
})

test_that("along names each window's text, its number from 1; distributions count every window", {
  w <- along(c(first = "a b a c", second = "d e f d e"), lag = 2)
  expect_identical(levels(w$text), c("first", "second"))
  expect_identical(w$text_index[1], 1)
  expect_identical(nrow(w), 8L)
  d <- distributions(c(first = "a b a c", second = "d e f d e"), lag = 2)
  expect_identical(sum(d$types$windows), 2 * 8 + 1)
})
