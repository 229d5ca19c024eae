# Per-text MTLD, HD-D and MATTR of the 66 books of the King James Bible
# (Debian's bible-kjv cut at each book's first chapter, as
# scripts/paper-figures.sh cuts it) from R: processor time of the whole
# process, each round a fresh call.
#
#   Rscript bench/r_per_text.R BOOKS_FOLDER [ROUNDS]
args <- commandArgs(trailingOnly = TRUE)
library(lexaret, lib.loc = "build/R")
books <- sort(list.files(args[1], pattern = "\\.txt$", full.names = TRUE))
rounds <- if (length(args) > 1) as.integer(args[2]) else 5
cat(sprintf("%d books, %d processors\n", length(books), parallel::detectCores()))
for (jobs in c(1, 0)) {
  for (round in seq_len(rounds)) {
    used <- system.time(frame <- per_text(files = books, lag = 50, measures = c("mtld", "hdd", "mattr"),
                                          jobs = if (jobs == 0) NULL else jobs))
    cat(sprintf("jobs %s: %.3f s processor, %.3f s wall, %d tokens\n", if (jobs == 0) "all" else jobs,
                used[["user.self"]] + used[["sys.self"]] + used[["user.child"]] + used[["sys.child"]],
                used[["elapsed"]], as.integer(sum(frame$tokens))))
  }
}
