# A folder of the test's own, removed when the test ends.
withr_tempdir <- function(env = parent.frame()) {
  dir <- tempfile("lexaret")
  dir.create(dir)
  do.call(on.exit, list(substitute(unlink(dir, recursive = TRUE), list(dir = dir)), add = TRUE), envir = env)
  dir
}
