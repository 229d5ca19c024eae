#' @useDynLib lexaret, .registration = TRUE
#' @importFrom Rcpp evalCpp
NULL

# What goes in is told by its argument, never guessed from its content:
# `texts` a character vector of texts (named, or with `names`), `tokens` a
# list of character vectors (one text's tokens each: a quanteda tokens
# object's as.list()), `files` a character vector of paths (folders give
# their .txt files). Each argument is checked here for its type and turned
# into a plain value; what a value may be, the computation checks.

.shown <- function(value) {
  if (is.null(value)) return("NULL")
  paste(deparse(value, nlines = 1L), collapse = "")
}

.whole <- function(value, argument, least = 0) {
  ok <- is.numeric(value) && length(value) == 1L && !is.na(value) && is.finite(value) && value == floor(value)
  if (!ok) stop(sprintf("%s: expected a whole number, not %s", argument, .shown(value)), call. = FALSE)
  if (value < least || value > 4294967295) {
    stop(sprintf("%s: from %s to 4294967295, not %s", argument, format(least), format(value, scientific = FALSE)),
         call. = FALSE)
  }
  as.numeric(value)
}

.flag <- function(value, argument) {
  if (!is.logical(value) || length(value) != 1L || is.na(value)) {
    stop(sprintf("%s: TRUE or FALSE, not %s", argument, .shown(value)), call. = FALSE)
  }
  value
}

.word <- function(value, argument) {
  if (!is.character(value) || length(value) != 1L || is.na(value)) {
    stop(sprintf("%s: a string, not %s", argument, .shown(value)), call. = FALSE)
  }
  enc2utf8(value)
}

# MTLD's threshold as the decimal text the computation reads: a string as
# given, a number as the shortest decimal that reads back as it (0.72).
.threshold <- function(value) {
  if (is.character(value) && length(value) == 1L && !is.na(value)) return(value)
  if (!is.numeric(value) || length(value) != 1L || !is.finite(value)) {
    stop(sprintf("mtld_threshold: a decimal fraction such as \"0.72\" or 0.72, not %s", .shown(value)), call. = FALSE)
  }
  for (digits in 1:17) {
    text <- formatC(value, digits = digits, format = "fg")
    if (as.numeric(text) == value) return(trimws(text))
  }
  format(value, digits = 17)
}

.seed <- function(value) {
  if (is.character(value) && length(value) == 1L && !is.na(value)) return(value)
  .whole(value, "vocd_seed")
  if (value >= 2^53) stop("vocd_seed: a seed of 2^53 or more as a string of digits, which R's numbers cannot hold exactly",
                          call. = FALSE)
  format(value, scientific = FALSE)
}

.settings <- function(lag, every, format, case_sensitive, measures, mtld_threshold, mtld_strict, mtld_min_factor,
                      mtld_combine, mtld_ma_combine, mtld_ma_wrap, vocd_seed, msttr_segment, hdd_sample) {
  list(lag = .whole(lag, "lag", 1), every = .whole(every, "every"), format = .word(format, "format"),
       case_sensitive = .flag(case_sensitive, "case_sensitive"), measures = measures,
       mtld_threshold = .threshold(mtld_threshold), mtld_strict = .flag(mtld_strict, "mtld_strict"),
       mtld_min_factor = .whole(mtld_min_factor, "mtld_min_factor"),
       mtld_combine = .word(mtld_combine, "mtld_combine"), mtld_ma_combine = .word(mtld_ma_combine, "mtld_ma_combine"),
       mtld_ma_wrap = .word(mtld_ma_wrap, "mtld_ma_wrap"), vocd_seed = .seed(vocd_seed),
       msttr_segment = if (is.null(msttr_segment)) 0 else .whole(msttr_segment, "msttr_segment", 1),
       hdd_sample = .whole(hdd_sample, "hdd_sample"))
}

# The measures asked for, resolved by the computation's own names (any case,
# "_" or "-", the groups "window", "order" and "all"); "mattr" is the mean
# TTR of a text's windows, a column of per_text.
.measures <- function(measures) {
  if (is.null(measures)) measures <- character()
  if (!is.character(measures) || anyNA(measures)) {
    stop(sprintf("measures: a character vector of measures' names, not %s", .shown(measures)), call. = FALSE)
  }
  mattr <- tolower(measures) == "mattr"
  resolved <- .resolve_measures(measures[!mattr])
  resolved$mattr <- any(mattr)
  resolved$ttr_asked <- "ttr" %in% resolved$along
  if (resolved$mattr && !resolved$ttr_asked) resolved$along <- c("ttr", resolved$along)
  resolved
}

.column <- function(short) gsub("-", "_", short, fixed = TRUE)

.frame <- function(columns) {
  # Undefined values (NaN from the computation) as R's NA.
  columns <- lapply(columns, function(x) {
    if (is.double(x)) x[is.nan(x)] <- NA_real_
    x
  })
  frame <- as.data.frame(columns, stringsAsFactors = FALSE, optional = TRUE)
  if (requireNamespace("tibble", quietly = TRUE)) frame <- tibble::as_tibble(frame)
  frame
}

.item <- function(kind, value, argument) list(kind = kind, value = value, argument = argument)

# The inputs and their names from the one argument given.
.inputs <- function(texts, tokens, files, names, recursive, named = TRUE) {
  given <- c(texts = !is.null(texts), tokens = !is.null(tokens), files = !is.null(files))
  if (sum(given) != 1L) {
    stop("give the texts in one of texts = (a character vector of texts), tokens = (a list of character vectors ",
         "of tokens) or files = (a character vector of paths)", call. = FALSE)
  }
  if (!is.null(texts)) {
    if (!is.character(texts) || anyNA(texts)) {
      stop(sprintf("texts: a character vector of texts, not %s", class(texts)[1]), call. = FALSE)
    }
    texts <- enc2utf8(texts)
    # Given without its name, a path would be measured as its own letters:
    # refused with the fix. Given as texts =, a text is a text.
    if (!named) {
      found <- nzchar(texts) & !grepl("[\r\n]", texts) & file.exists(texts)
      if (any(found)) {
        stop(sprintf(paste0("\"%s\" names a file or folder, and a string is a text, not a name: read it with ",
                            "files = \"%s\"; to measure the string itself, pass texts ="),
                     texts[which(found)[1]], texts[which(found)[1]]), call. = FALSE)
      }
    }
    labels <- .names(names, names(texts), length(texts))
    items <- lapply(seq_along(texts), function(k) .item("text", texts[[k]], sprintf("texts[%d]", k)))
    return(list(items = items, names = labels))
  }
  if (!is.null(tokens)) {
    if (is.character(tokens)) tokens <- list(tokens)  # one text's tokens
    if (!is.list(tokens) || !all(vapply(tokens, function(t) is.character(t) && !anyNA(t), logical(1)))) {
      stop("tokens: a list of character vectors (one text's tokens each), or one character vector", call. = FALSE)
    }
    labels <- .names(names, names(tokens), length(tokens))
    items <- lapply(seq_along(tokens), function(k) .item("tokens", enc2utf8(tokens[[k]]), sprintf("tokens[[%d]]", k)))
    return(list(items = items, names = labels))
  }
  if (!is.character(files) || anyNA(files) || any(!nzchar(files))) {
    stop("files: a character vector of paths", call. = FALSE)
  }
  paths <- character()
  for (path in enc2utf8(path.expand(files))) {
    folder <- .folder_texts(path, recursive)
    if (is.null(folder)) {
      paths <- c(paths, path)
    } else {
      for (w in folder$warnings) warning(w, call. = FALSE)
      paths <- c(paths, folder$texts)
    }
  }
  if (length(paths) == 0L) stop("files: no text in them", call. = FALSE)
  labels <- .names(names, NULL, length(paths), paths)
  items <- lapply(seq_along(paths), function(k) .item("file", paths[[k]], sprintf("files[%d]", k)))
  list(items = items, names = labels)
}

# Whether the call named `argument` (texts = ...) rather than giving it by
# its place.
.named <- function(call, argument) argument %in% names(as.list(call))

.names <- function(given, own, count, otherwise = NULL) {
  if (!is.null(given)) {
    if (!is.character(given) || length(given) != count || anyNA(given)) {
      stop(sprintf("names: a character vector of %d names", count), call. = FALSE)
    }
    return(enc2utf8(given))
  }
  if (!is.null(own) && !anyNA(own) && all(nzchar(own))) return(enc2utf8(own))
  if (!is.null(otherwise)) return(otherwise)
  sprintf("text %d", seq_len(count))
}

#' Each text's values: its figures over its own windows and over it whole
#'
#' One row per text: \code{name}, \code{text} (its number, from 1),
#' \code{tokens}, the averages over the text's full windows \code{types},
#' \code{hapax} and \code{entropy} (NA for a text shorter than the lag), for
#' each measure chosen along the window its mean over the text's windows
#' (\code{<name>_mean}) and its value over the whole text (\code{<name>}),
#' \code{mattr} (TTR's mean over the windows) when asked for by that name,
#' then the measures of the text's order (\code{mtld}, \code{mtld_ma_bid},
#' \code{mtld_ma_wrap}, \code{msttr}, \code{vocd_d}) when chosen. Each text
#' is counted by a window of its own: its values are a function of the text
#' and the settings alone, the same bits as \code{lexaret-batch}'s per-text
#' file and the Python module's \code{per_text}.
#'
#' @param texts A character vector of texts (its names name them).
#' @param tokens A list of character vectors, one text's tokens each, counted
#'   as given (a quanteda \code{tokens} object: \code{as.list(toks)}).
#' @param files A character vector of paths; a folder gives its \code{.txt}
#'   files in name order.
#' @param lag The window's length in tokens (\code{2} and \code{2L} alike).
#' @param measures Measures' names in any case, with \code{_} or \code{-}
#'   (\code{"ttr"}, \code{"MTLD"}, \code{"vocd_d"}), or the groups
#'   \code{"window"}, \code{"order"} and \code{"all"}; \code{"mattr"}.
#' @param window \code{FALSE}: no window moves; only \code{name},
#'   \code{text}, \code{tokens} and the values over the whole text and of
#'   its order.
#' @param jobs Threads to count the texts on (default: the processors the
#'   process may use); any number gives the same bits.
#' @param names The texts' names, instead of the vector's own or
#'   \code{"text 1"}, \code{"text 2"}, ...
#' @param recursive With \code{files}: a folder's folders too.
#' @param format One of \code{"standard"}, \code{"arabic"}, \code{"lines"},
#'   \code{"spaces"}, \code{"tabs"}, \code{"corpus"}.
#' @param case_sensitive \code{FALSE} lowercases every token.
#' @param mtld_threshold MTLD's TTR threshold (\code{"0.72"}).
#' @param mtld_strict A factor ends only below the threshold.
#' @param mtld_min_factor The tokens a factor has at least.
#' @param mtld_combine \code{"values"} or \code{"factors"}.
#' @param mtld_ma_combine \code{"pooled"} or \code{"directions"}.
#' @param mtld_ma_wrap \code{"once"} or \code{"doubled"}.
#' @param vocd_seed vocd-D's samples' seed (20001).
#' @param msttr_segment MSTTR's segment (default the lag).
#' @param hdd_sample HD-D's sample (42).
#' @return A data frame (a tibble when tibble is installed).
#' @examples
#' per_text(c(a = "the cat saw the dog", b = "a b a b"), lag = 2, measures = c("ttr", "mtld"))
#' @export
per_text <- function(texts = NULL, tokens = NULL, files = NULL, lag = 100, measures = character(), window = TRUE,
                     jobs = NULL, names = NULL, recursive = FALSE, format = "standard", case_sensitive = TRUE,
                     mtld_threshold = "0.72", mtld_strict = FALSE, mtld_min_factor = 0, mtld_combine = "values",
                     mtld_ma_combine = "pooled", mtld_ma_wrap = "once", vocd_seed = 20001, msttr_segment = NULL,
                     hdd_sample = 42) {
  chosen <- .measures(measures)
  road <- if (.flag(window, "window")) "window" else "whole"
  if (chosen$mattr && road == "whole") {
    stop("measures: \"mattr\" is the mean TTR of a text's windows, and window = FALSE moves none", call. = FALSE)
  }
  settings <- .settings(lag, 0, format, case_sensitive, c(chosen$along, chosen$order), mtld_threshold, mtld_strict,
                        mtld_min_factor, mtld_combine, mtld_ma_combine, mtld_ma_wrap, vocd_seed, msttr_segment,
                        hdd_sample)
  threads <- if (is.null(jobs)) 0 else .whole(jobs, "jobs", 1)
  inputs <- .inputs(texts, tokens, files, names, .flag(recursive, "recursive"), .named(sys.call(), "texts"))
  out <- .in_memory(inputs$items, settings, FALSE, road, threads)
  columns <- list(name = inputs$names, text = seq_along(inputs$names), tokens = out$text_tokens)
  if (road == "window") {
    columns$types <- out$text_types
    columns$hapax <- out$text_hapax
    columns$entropy <- out$text_entropy
  }
  for (short in names(out$text_means)) {
    if (short == "ttr" && chosen$mattr) {
      if (chosen$ttr_asked) columns$ttr_mean <- out$text_means[[short]]
      columns$mattr <- out$text_means[[short]]
      next
    }
    columns[[paste0(.column(short), "_mean")]] <- out$text_means[[short]]
  }
  for (short in names(out$text_values)) {
    if (short == "ttr" && chosen$mattr && !chosen$ttr_asked) next
    columns[[.column(short)]] <- out$text_values[[short]]
  }
  .frame(columns)
}

#' The windows along the text
#'
#' One row per reported window (every \code{every}-th full window): its last
#' token's number in the run (\code{token}), the text it ends in by name
#' (\code{text}, a factor) and number (\code{text_index}, from 1),
#' \code{types}, \code{hapax}, \code{entropy} (bits) and a column per chosen
#' measure; with \code{both_passes = TRUE} the second pass too, with a
#' \code{pass} column. Several texts are one token stream, as
#' \code{lexaret-batch} reads several files.
#'
#' @inheritParams per_text
#' @param every A row for every \code{every}-th full window.
#' @param measures Measures along the window (a measure of a whole text is
#'   an error that says to use \code{per_text}).
#' @param both_passes The second pass over all texts too.
#' @return A data frame (a tibble when tibble is installed).
#' @examples
#' along(tokens = list(c("a", "b", "a", "c")), lag = 2)
#' @export
along <- function(texts = NULL, tokens = NULL, files = NULL, lag = 100, every = 1, measures = character(),
                  both_passes = FALSE, names = NULL, recursive = FALSE, format = "standard", case_sensitive = TRUE,
                  hdd_sample = 42) {
  chosen <- .measures(measures)
  if (length(chosen$order) > 0L || chosen$mattr) {
    stop(sprintf("measures: \"%s\" is a value of a whole text, not of each window: use per_text",
                 if (chosen$mattr) "mattr" else chosen$order[1]), call. = FALSE)
  }
  settings <- .settings(lag, every, format, case_sensitive, chosen$along, "0.72", FALSE, 0, "values", "pooled", "once",
                        20001, NULL, hdd_sample)
  both <- .flag(both_passes, "both_passes")
  inputs <- .inputs(texts, tokens, files, names, .flag(recursive, "recursive"), .named(sys.call(), "texts"))
  w <- .in_memory(inputs$items, settings, both, "none", 1)$windows
  columns <- list(token = w$token, text = factor(inputs$names[w$text + 1], levels = unique(inputs$names)),
                  text_index = w$text + 1)
  if (both) columns$pass <- w$pass
  columns$types <- w$types
  columns$hapax <- w$hapax
  columns$entropy <- w$entropy
  for (short in names(w$measures)) columns[[.column(short)]] <- w$measures[[short]]
  .frame(columns)
}

#' The distributions of the three figures over every full window
#'
#' Over every full window of both passes, as the distribution file has them:
#' a list of three data frames, \code{types}, \code{hapax} and
#' \code{entropy}, each with \code{value} (the class, entropy in classes of
#' 0.01 bit) and \code{windows} (how many fell in it).
#'
#' @inheritParams per_text
#' @return A list of three data frames.
#' @examples
#' distributions(texts = "a b a c a b", lag = 2)$types
#' @export
distributions <- function(texts = NULL, tokens = NULL, files = NULL, lag = 100, names = NULL, recursive = FALSE,
                          format = "standard", case_sensitive = TRUE) {
  settings <- .settings(lag, 0, format, case_sensitive, character(), "0.72", FALSE, 0, "values", "pooled", "once",
                        20001, NULL, 42)
  inputs <- .inputs(texts, tokens, files, names, .flag(recursive, "recursive"), .named(sys.call(), "texts"))
  d <- .in_memory(inputs$items, settings, TRUE, "none", 1)$distributions
  stats::setNames(lapply(d, function(one) .frame(list(value = one$value, windows = one$windows))),
                  c("types", "hapax", "entropy"))
}

#' The processing run, writing lexaret-batch's files
#'
#' Runs the texts of \code{files} as \code{lexaret-batch} runs them and
#' writes the same files, byte for byte, under the stem \code{out}
#' (\code{OUT-Series.txt}, \code{OUTDistribution.txt},
#' \code{OUTAverage.txt}, and with measures \code{OUT-Measures.txt},
#' \code{OUT-MeasureMeans.txt}, \code{OUT-PerText.txt}; always
#' \code{OUT-Settings.txt}). What the run wants the user to know comes as R
#' warnings.
#'
#' @inheritParams per_text
#' @param files A character vector of paths.
#' @param out The result files' stem (\code{"results/run"}).
#' @param every A series line for every \code{every}-th full window (0: none).
#' @return Invisibly, a list: \code{message} ("Done!" and any warnings),
#'   \code{warnings} and \code{tokens} (counted in both passes).
#' @export
run <- function(files, out, lag = 100, every = 1, measures = character(), recursive = FALSE, format = "standard",
                case_sensitive = TRUE, mtld_threshold = "0.72", mtld_strict = FALSE, mtld_min_factor = 0,
                mtld_combine = "values", mtld_ma_combine = "pooled", mtld_ma_wrap = "once", vocd_seed = 20001,
                msttr_segment = NULL, hdd_sample = 42) {
  chosen <- .measures(measures)
  if (chosen$mattr) stop("measures: \"mattr\" is TTR's mean over a file's windows: choose \"ttr\", and ",
                         "OUT-MeasureMeans.txt gives it for each file", call. = FALSE)
  settings <- .settings(lag, every, format, case_sensitive, c(chosen$along, chosen$order), mtld_threshold, mtld_strict,
                        mtld_min_factor, mtld_combine, mtld_ma_combine, mtld_ma_wrap, vocd_seed, msttr_segment,
                        hdd_sample)
  if (!is.character(files) || anyNA(files) || length(files) == 0L) stop("files: a character vector of paths", call. = FALSE)
  stem <- .word(out, "out")
  if (!nzchar(stem) || grepl("[/\\\\]$", stem)) {
    stop(sprintf("out: a stem that names a file, such as \"results/run\", not \"%s\"", stem), call. = FALSE)
  }
  report <- .run_files(enc2utf8(path.expand(files)), path.expand(stem), settings, .flag(recursive, "recursive"))
  for (w in report$warnings) warning(w, call. = FALSE)
  invisible(report)
}

#' The tokens of a text as the run cuts them
#'
#' @inheritParams per_text
#' @param texts One text.
#' @param files One path.
#' @return A character vector, lowercased unless \code{case_sensitive}.
#' @examples
#' tokens(texts = "The cat saw the dog.")
#' @export
tokens <- function(texts = NULL, files = NULL, format = "standard", case_sensitive = TRUE) {
  inputs <- .inputs(texts, NULL, files, NULL, FALSE, .named(sys.call(), "texts"))
  if (length(inputs$items) != 1L) stop("tokens: one text at a time", call. = FALSE)
  .tokens(inputs$items[[1]], .word(format, "format"), .flag(case_sensitive, "case_sensitive"))
}

#' The measures' names
#'
#' @return A list: \code{along} (the measures along the window) and
#'   \code{order} (those of a text's order), by the short names every front
#'   end takes.
#' @export
measure_names <- function() .measure_table()
