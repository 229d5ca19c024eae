// The R package's door to the computation: R's values turned into the
// run's inputs and settings, the run on a thread of its own while R's
// thread looks for an interrupt, and the results as R vectors. The R layer
// (R/lexaret.R) checks each argument's type and turns it into a plain value;
// what a value may be is checked here, by the product's own parsers and
// tables, as lexaret-batch and the Python module check them.
#include <Rcpp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Utf8.h"
#include "run/FolderTexts.h"
#include "run/MemoryRun.h"
#include "run/ProcessingRun.h"
#include "numeric/NumberText.h"
#include "run/SettingsFile.h"
#include "run/WatchedRun.h"
#include "stats/MeasureNames.h"
#include "stats/Measures.h"
#include "stats/TextSequence.h"
#include "tokenizer/TokenSink.h"

using namespace lexaret;

namespace {

std::u16string Utf16(const std::string& text, const std::string& argument) {
  try {
    return DecodeUtf8(text);
  } catch (const TError&) {
    Rcpp::stop(argument + ": not valid UTF-8 text");
  }
}

// "ttr, guiraud, ..., vocd-d": the names a message lists.
std::string MeasureShortNames() {
  std::string names;
  for (const TMeasureInfo& m : kMeasureTable) names += (names.empty() ? "" : ", ") + std::string(m.shortName);
  for (const TOrderMeasureInfo& m : kOrderMeasureTable) names += ", " + std::string(m.shortName);
  return names;
}

THow FormatOf(const std::string& name) {
  for (int k = 0; k < kFormatCount; ++k) {
    if (name == kFormatShortNames[k]) return static_cast<THow>(k);
  }
  std::string names;
  for (const char* one : kFormatShortNames) names += (names.empty() ? "" : ", ") + std::string(one);
  Rcpp::stop("format: one of " + names + ", not \"" + name + "\"");
}

// The settings from the R layer's list of plain values.
TRunSettings SettingsOf(const Rcpp::List& k) {
  TRunSettings s;
  s.LagLength = static_cast<std::uint32_t>(Rcpp::as<double>(k["lag"]));
  s.OutputEvery = static_cast<std::uint32_t>(Rcpp::as<double>(k["every"]));
  s.Format = FormatOf(Rcpp::as<std::string>(k["format"]));
  s.CaseSensitive = Rcpp::as<bool>(k["case_sensitive"]);
  for (const std::string& name : Rcpp::as<std::vector<std::string>>(k["measures"])) {
    std::string unknown;
    if (!ParseMeasureNames(name, s.Measures, s.MeasureOptions.order, unknown)) {
      Rcpp::stop("measures: \"" + unknown + "\" is no measure's name; the measures are " + MeasureShortNames() +
                 ", or the groups window, order and all");
    }
  }
  TMtldOptions& mtld = s.MeasureOptions.mtldOptions;
  const std::string threshold = Rcpp::as<std::string>(k["mtld_threshold"]);
  if (!ParseThreshold(threshold.c_str(), mtld)) {
    Rcpp::stop("mtld_threshold: a decimal fraction between 0 and 1, with a leading digit and at most nine decimals, "
               "such as \"0.72\", not " + threshold);
  }
  mtld.strict = Rcpp::as<bool>(k["mtld_strict"]);
  mtld.minimumFactor = static_cast<std::uint32_t>(Rcpp::as<double>(k["mtld_min_factor"]));
  for (const TMtldWay& way : kMtldWays) {
    std::string argument = way.option;
    std::replace(argument.begin(), argument.end(), '-', '_');
    const std::string value = Rcpp::as<std::string>(k[argument]);
    if (!ParseMtldWay(way, value, mtld)) {
      Rcpp::stop(argument + ": \"" + way.first + "\" or \"" + way.second + "\", not \"" + value + "\"");
    }
  }
  const std::string seed = Rcpp::as<std::string>(k["vocd_seed"]);
  if (!ParseVocdSeed(seed, s.MeasureOptions.vocdSeed)) {
    Rcpp::stop("vocd_seed: a whole number from 0 to 18446744073709551615, not " + seed);
  }
  s.MeasureOptions.segment = static_cast<std::uint32_t>(Rcpp::as<double>(k["msttr_segment"]));
  const double sample = Rcpp::as<double>(k["hdd_sample"]);
  if (sample < 1 || sample > kLargestHddSample) {
    Rcpp::stop("hdd_sample: from 1 to " + std::to_string(kLargestHddSample) + " tokens");
  }
  s.MeasureOptions.hddSample = static_cast<std::uint32_t>(sample);
  return s;
}

// The inputs: list(kind, value) each, kind "text", "file" or "tokens".
std::vector<TMemoryInput> InputsOf(const Rcpp::List& items) {
  std::vector<TMemoryInput> inputs;
  inputs.reserve(static_cast<std::size_t>(items.size()));
  for (R_xlen_t i = 0; i < items.size(); ++i) {
    const Rcpp::List item = items[i];
    const std::string kind = Rcpp::as<std::string>(item["kind"]);
    const std::string argument = Rcpp::as<std::string>(item["argument"]);
    TMemoryInput input;
    if (kind == "tokens") {
      // Each token a line, counted as given: one that holds a line break
      // cannot be one.
      const Rcpp::CharacterVector tokens = item["value"];
      input.kind = TMemoryInput::TKind::kTokens;
      for (R_xlen_t t = 0; t < tokens.size(); ++t) {
        const std::string token = Rcpp::as<std::string>(tokens[t]);
        if (token.find_first_of("\r\n") != std::string::npos) {
          Rcpp::stop(argument + ": token " + std::to_string(t + 1) + " holds a line break");
        }
        input.text += Utf16(token, argument);
        input.text += u'\n';
      }
      input.knownTokens = static_cast<std::uint64_t>(tokens.size());
    } else {
      input.kind = kind == "file" ? TMemoryInput::TKind::kFile : TMemoryInput::TKind::kText;
      input.text = Utf16(Rcpp::as<std::string>(item["value"]), argument);
    }
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// Whether R has an interrupt waiting (Ctrl+C, RStudio's Stop), asked
// without letting R jump out of this C++ frame.
void AskForInterrupt(void*) { R_CheckUserInterrupt(); }
bool InterruptPending() { return R_ToplevelExec(AskForInterrupt, nullptr) == FALSE; }

// Runs `compute(stop)` on a thread of its own while R's thread looks for an
// interrupt every 0.1 s; an interrupt stops the run as Stop does and is
// then R's; the run's failure is an R error with the product's message.
template <class TResult, class TCompute>
TResult Watched(TCompute compute) {
  std::optional<TResult> result;
  try {
    result = RunWatched<TResult>(compute, [] { return !InterruptPending(); }, std::chrono::milliseconds(100));
  } catch (const TError& error) {
    Rcpp::stop(ErrorForDisplay(error));
  } catch (const std::bad_alloc&) {
    Rcpp::stop("not enough memory for the run");
  }
  if (!result) throw Rcpp::internal::InterruptedException();
  return std::move(*result);
}

template <class TColumnOf>
Rcpp::NumericVector Numbers(const TColumnOf& column) {
  Rcpp::NumericVector out(column.size());
  std::copy(column.begin(), column.end(), out.begin());
  return out;
}

std::vector<std::string> OrderNames(const TRunSettings& settings) {
  std::vector<std::string> names;
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (Has(settings.MeasureOptions.order, static_cast<TOrderMeasure>(m))) names.push_back(kOrderMeasureTable[m].shortName);
  }
  return names;
}

}  // namespace

// `perText`: "none" (the windows alone), or each text counted alone on
// `jobs` threads (0: the processors the process may use), with a window
// ("window") or its whole-text values alone ("whole").
// [[Rcpp::export(.in_memory)]]
Rcpp::List InMemory(const Rcpp::List& items, const Rcpp::List& settingsList, bool bothPasses, const std::string& perText,
                    double jobs) {
  const TRunSettings settings = SettingsOf(settingsList);
  const std::vector<TMemoryInput> inputs = InputsOf(items);
  TMemoryResults results = Watched<TMemoryResults>([&](const TStopFlag& stop) {
    TMemoryRunOptions options;
    options.bothPasses = bothPasses;
    options.textMeasures = perText != "none";
    options.textsAlone = perText != "none";
    options.wholeTextsOnly = perText == "whole";
    options.jobs = jobs == 0 ? UsableProcessors() : static_cast<unsigned>(jobs);
    options.stop = &stop;
    return RunInMemory(settings, inputs, options);
  });
  Rcpp::List windows;
  windows["token"] = Numbers(results.windows.tokens);
  windows["text"] = Numbers(results.windowText);
  windows["pass"] = Numbers(results.windowPass);
  windows["types"] = Numbers(results.windows.types);
  windows["hapax"] = Numbers(results.windows.hapax);
  windows["entropy"] = Numbers(results.windows.entropy);
  Rcpp::List measures;
  for (std::size_t k = 0; k < results.windows.Chosen().size(); ++k) {
    measures[MeasureInfo(results.windows.Chosen()[k]).shortName] = Numbers(results.windows.Values(k));
  }
  windows["measures"] = measures;
  // Each text's figures, a column each.
  const std::vector<TMeasure> chosen = MeasuresOf(settings.Measures);
  std::vector<std::string> valueNames;
  for (TMeasure m : chosen) valueNames.push_back(MeasureInfo(m).shortName);
  for (const std::string& name : OrderNames(settings)) valueNames.push_back(name);
  const std::size_t n = results.texts.size();
  Rcpp::NumericVector tokens(n), types(n), hapax(n), entropy(n);
  std::vector<Rcpp::NumericVector> means(chosen.size(), Rcpp::NumericVector(0)), values;
  for (std::size_t k = 0; k < chosen.size(); ++k) means[k] = Rcpp::NumericVector(n, NA_REAL);
  for (std::size_t k = 0; k < valueNames.size(); ++k) values.push_back(Rcpp::NumericVector(n, NA_REAL));
  for (std::size_t t = 0; t < n; ++t) {
    const TTextFigures& f = results.texts[t];
    tokens[t] = static_cast<double>(f.tokens);
    types[t] = f.types;
    hapax[t] = f.hapax;
    entropy[t] = f.entropy;
    for (std::size_t k = 0; k < f.means.size() && k < means.size(); ++k) means[k][t] = f.means[k];
    for (std::size_t k = 0; k < f.values.size() && k < values.size(); ++k) values[k][t] = f.values[k];
  }
  Rcpp::List textMeans, textValues;
  for (std::size_t k = 0; k < chosen.size(); ++k) textMeans[MeasureInfo(chosen[k]).shortName] = means[k];
  for (std::size_t k = 0; k < valueNames.size(); ++k) textValues[valueNames[k]] = values[k];
  Rcpp::List distributions;
  for (TDistributionBins& d : results.distributions) {
    distributions.push_back(Rcpp::List::create(Rcpp::Named("value") = Numbers(d.values),
                                               Rcpp::Named("windows") = Numbers(d.counts)));
  }
  return Rcpp::List::create(Rcpp::Named("windows") = windows, Rcpp::Named("text_tokens") = tokens,
                            Rcpp::Named("text_types") = types, Rcpp::Named("text_hapax") = hapax,
                            Rcpp::Named("text_entropy") = entropy, Rcpp::Named("text_means") = textMeans,
                            Rcpp::Named("text_values") = textValues, Rcpp::Named("distributions") = distributions);
}

// The processing run over files, writing exactly lexaret-batch's files.
// [[Rcpp::export(.run_files)]]
Rcpp::List RunFiles(const std::vector<std::string>& paths, const std::string& stem, const Rcpp::List& settingsList,
                    bool recursive) {
  TRunSettings settings = SettingsOf(settingsList);
  settings.OutputStem = Utf16(stem, "out");
  std::vector<std::u16string> entries;
  for (const std::string& path : paths) entries.push_back(Utf16(path, "files"));
  const TRunReport report = Watched<TRunReport>([&](const TStopFlag& stop) {
    std::vector<std::string> folderWarnings;
    settings.FileList = ExpandFolders(entries, folderWarnings, recursive);
    TRunReport done = RunProcessing(settings, {}, &stop);
    done.warnings.insert(done.warnings.begin(), folderWarnings.begin(), folderWarnings.end());
    return done;
  });
  return Rcpp::List::create(Rcpp::Named("warnings") = report.warnings,
                            Rcpp::Named("tokens") = static_cast<double>(report.tokens),
                            Rcpp::Named("message") = DoneMessage(report));
}

// The tokens of one input as the run cuts them.
// [[Rcpp::export(.tokens)]]
Rcpp::CharacterVector TokensOf(const Rcpp::List& item, const std::string& format, bool caseSensitive) {
  const THow how = FormatOf(format);
  const std::vector<TMemoryInput> inputs = InputsOf(Rcpp::List::create(item));
  TTokenCodes codes = Watched<TTokenCodes>(
      [&](const TStopFlag& stop) { return TokenCodesOf(inputs[0], how, caseSensitive, &stop); });
  Rcpp::CharacterVector types(codes.types.size());
  for (std::size_t k = 0; k < codes.types.size(); ++k) types[k] = Rcpp::String(EncodeUtf8(codes.types[k]), CE_UTF8);
  Rcpp::CharacterVector out(codes.codes.size());
  for (std::size_t k = 0; k < codes.codes.size(); ++k) out[k] = types[codes.codes[k]];
  return out;
}

// The texts a folder stands for, and what it left out; NULL for no folder.
// [[Rcpp::export(.folder_texts)]]
SEXP FolderTexts(const std::string& path, bool recursive) {
  std::optional<TFolderTexts> folder;
  try {
    folder = TextsOfFolder(Utf16(path, "files"), recursive);
  } catch (const TError& error) {
    Rcpp::stop(ErrorForDisplay(error));
  }
  if (!folder) return R_NilValue;
  std::vector<std::string> texts;
  for (const std::u16string& text : folder->texts) texts.push_back(EncodeUtf8(text));
  return Rcpp::List::create(Rcpp::Named("texts") = texts, Rcpp::Named("warnings") = folder->warnings);
}

// The measures' short names and the groups, as every front end names them.
// [[Rcpp::export(.measure_table)]]
Rcpp::List MeasureTable() {
  std::vector<std::string> along, order;
  for (const TMeasureInfo& m : kMeasureTable) along.push_back(m.shortName);
  for (const TOrderMeasureInfo& m : kOrderMeasureTable) order.push_back(m.shortName);
  return Rcpp::List::create(Rcpp::Named("along") = along, Rcpp::Named("order") = order);
}

// The names the run takes for `names` (any case, '_' or '-', the groups),
// as two lists of short names: along the window, of the text's order.
// [[Rcpp::export(.resolve_measures)]]
Rcpp::List ResolveMeasures(const std::vector<std::string>& names) {
  TMeasureSet along;
  TOrderSet order;
  for (const std::string& name : names) {
    std::string unknown;
    if (!ParseMeasureNames(name, along, order, unknown)) {
      Rcpp::stop("measures: \"" + unknown + "\" is no measure's name; the measures are " + MeasureShortNames() +
                 ", or the groups window, order and all");
    }
  }
  std::vector<std::string> a, o;
  for (TMeasure m : MeasuresOf(along)) a.push_back(MeasureInfo(m).shortName);
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (Has(order, static_cast<TOrderMeasure>(m))) o.push_back(kOrderMeasureTable[m].shortName);
  }
  return Rcpp::List::create(Rcpp::Named("along") = a, Rcpp::Named("order") = o);
}

// [[Rcpp::export(.lexaret_version)]]
std::string Version() { return LexaretVersion(); }

// A number as the result files write it (15 significant digits), N/A for
// NA: for comparing with them.
// [[Rcpp::export(.number_text)]]
std::vector<std::string> NumberText(const Rcpp::NumericVector& values) {
  std::vector<std::string> out;
  for (const double value : values) out.push_back(std::isfinite(value) ? RealText(value) : std::string("N/A"));
  return out;
}
