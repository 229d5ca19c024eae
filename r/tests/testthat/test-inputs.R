# What goes in is told by its argument; R's numbers as R gives them.

test_that("texts, tokens and files give the same rows for the same words", {
  dir <- withr_tempdir()
  path <- file.path(dir, "a.txt")
  writeLines("the cat saw the dog the end", path, useBytes = TRUE)
  by_text <- per_text(texts = c(a = "the cat saw the dog the end"), lag = 2, measures = c("ttr", "mtld"))
  by_tokens <- per_text(tokens = list(a = c("the", "cat", "saw", "the", "dog", "the", "end")), lag = 2,
                        measures = c("ttr", "mtld"))
  by_file <- per_text(files = path, names = "a", lag = 2, measures = c("ttr", "mtld"))
  expect_identical(as.data.frame(by_text), as.data.frame(by_tokens))
  expect_identical(as.data.frame(by_text), as.data.frame(by_file))
  expect_identical(by_text$name, "a")
  expect_identical(by_text$text, 1L)
})

test_that("a path given without files = is refused with the fix; texts = measures the string", {
  dir <- withr_tempdir()
  path <- file.path(dir, "b.txt")
  writeLines("x y x", path)
  expect_error(per_text(path), "files = ")
  expect_identical(per_text(texts = path, lag = 1)$tokens, length(tokens(texts = path)) + 0)
})

test_that("numbers as R gives them: 2 and 2L alike; fractions, NA and strings refused", {
  a <- per_text(c(x = "a b a c"), lag = 2)
  b <- per_text(c(x = "a b a c"), lag = 2L)
  expect_identical(a, b)
  expect_error(per_text(c(x = "a b"), lag = 2.5), "lag: expected a whole number")
  expect_error(per_text(c(x = "a b"), lag = NA), "lag: expected a whole number")
  expect_error(per_text(c(x = "a b"), lag = "2"), "lag: expected a whole number")
  expect_error(per_text(c(x = "a b"), lag = 0), "lag: from 1")
  expect_error(per_text(c(x = "a b"), case_sensitive = "no"), "case_sensitive: TRUE or FALSE")
})

test_that("the computation's own checks come as R errors with its words", {
  expect_error(per_text(c(x = "a b"), measures = "bogus"), "\"bogus\" is no measure's name")
  expect_error(per_text(c(x = "a b"), mtld_threshold = "1.5", measures = "mtld"), "mtld_threshold")
  expect_error(per_text(c(x = "a b"), mtld_ma_wrap = "twice"), "mtld_ma_wrap: \"once\" or \"doubled\"")
  expect_error(per_text(c(x = "a b"), format = "xml"), "format: one of standard")
  expect_error(per_text(c(x = "a b"), hdd_sample = 0), "hdd_sample: from 1")
  expect_error(along(c(x = "a b"), measures = "mtld"), "use per_text")
  expect_error(per_text(files = file.path(withr_tempdir(), "none.txt")), "none.txt")
  expect_error(per_text(tokens = list(c("a", "b\nc"))), "token 2 holds a line break")
})

test_that("names, in any case and with _ or -, and the groups", {
  a <- per_text(c(x = "a b a c a b d"), lag = 3, measures = c("VOCD_D", "Herdan-C", "mtld"))
  expect_true(all(c("herdan_c_mean", "herdan_c", "mtld", "vocd_d") %in% names(a)))
  all <- per_text(c(x = "a b a c a b d"), lag = 3, measures = "all")
  expect_true(all(c("hdd", "mtld_ma_wrap", "vocd_d", "ttr_mean") %in% names(all)))
  m <- per_text(c(x = "a b a c a b d"), lag = 3, measures = "mattr")
  expect_true("mattr" %in% names(m) && !("ttr" %in% names(m)))
  expect_identical(m$mattr, per_text(c(x = "a b a c a b d"), lag = 3, measures = "ttr")$ttr_mean)
})
