// lexaret._lexaret: the Python module's compiled half, a front end over the
// run's computation (run/MemoryRun.h, run/ProcessingRun.h); nothing is
// computed here. Each call runs on a thread of its own with the GIL
// released, while the calling thread waits in steps of 50 ms, looking for
// Ctrl+C (KeyboardInterrupt) and calling the progress callback: an
// interrupt sets the run's stop flag, and the run ends within milliseconds.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "numeric/NumberText.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/Utf8.h"
#include "run/ChunkedRun.h"
#include "run/FolderTexts.h"
#include "run/SettingsFile.h"
#include "tokenizer/TokenLines.h"
#include "run/MemoryRun.h"
#include "run/WatchedRun.h"
#include "run/ProcessingRun.h"
#include "stats/Measures.h"
#include "stats/TextSequence.h"

namespace py = pybind11;

namespace lexaret {
namespace {

// The error every failure of a run becomes, with the product's message.
// A handle, not an owner: the module holds the type, and nothing is
// released after the interpreter has gone.
py::handle& LexaretError() {
  static py::handle error;
  return error;
}

std::u16string Utf16(const std::string& text) {
  try {
    return DecodeUtf8(text);
  } catch (const TError&) {
    throw py::value_error("a string is not valid text (it holds a lone surrogate)");
  }
}

// A str as UTF-16, read through its UTF-8 form; one with a lone surrogate
// (which no UTF-8 holds) refused naming `argument`.
std::u16string TextOf(const py::handle text, const std::string& argument) {
  if (!PyUnicode_Check(text.ptr())) throw py::type_error(argument + ": expected a str");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (utf8 == nullptr) {
    PyErr_Clear();
    throw py::value_error(argument + ": a string is not valid text (it holds a lone surrogate)");
  }
  try {
    return DecodeUtf8(std::string_view(utf8, static_cast<std::size_t>(size)));
  } catch (const TError&) {
    throw py::value_error(argument + ": a string is not valid text (it holds a lone surrogate)");
  }
}

// A format by its name, as the Python layer hands it on.
THow FormatOf(const py::handle& name) {
  if (py::isinstance<py::str>(name)) {
    const std::string text = name.cast<std::string>();
    for (int k = 0; k < kFormatCount; ++k) {
      if (text == kFormatShortNames[k]) return static_cast<THow>(k);
    }
  }
  std::string names;
  for (const char* one : kFormatShortNames) names += (names.empty() ? "" : ", ") + std::string(one);
  throw py::value_error("format: one of " + names + ", not " + py::repr(name).cast<std::string>());
}

// The run's settings from the keyword arguments. The Python layer turns
// each into a plain int, bool or str (R's 2, numpy's integers) and resolves
// the measures' names; what the values may be is checked here alone, by
// the product's own parsers and tables, as lexaret-batch checks them.
TRunSettings SettingsOf(const py::dict& k) {
  TRunSettings s;
  s.LagLength = k["lag"].cast<std::uint32_t>();
  s.OutputEvery = k["every"].cast<std::uint32_t>();
  s.Format = FormatOf(k["format"]);
  s.CaseSensitive = k["case_sensitive"].cast<bool>();
  for (const std::string& name : k["measures"].cast<std::vector<std::string>>()) {
    TOrderMeasure order;
    TMeasureSet one;
    std::string unknown;
    if (ParseOrderMeasure(name, order)) {
      s.MeasureOptions.order |= TOrderSet::Of(order);
    } else if (ParseMeasureList(name, one, unknown)) {
      s.Measures |= one;
    } else {
      throw py::value_error("measures: \"" + name + "\" is no measure's short name (see lexaret.MEASURES)");
    }
  }
  TMtldOptions& mtld = s.MeasureOptions.mtldOptions;
  const std::string threshold = k["mtld_threshold"].cast<std::string>();
  if (!ParseThreshold(threshold.c_str(), mtld)) {
    throw py::value_error("mtld_threshold: a decimal fraction between 0 and 1, with a leading digit and at most nine "
                          "decimals, such as 0.72, not " + threshold);
  }
  mtld.strict = k["mtld_strict"].cast<bool>();
  mtld.minimumFactor = k["mtld_min_factor"].cast<std::uint32_t>();
  for (const TMtldWay& way : kMtldWays) {
    std::string argument = way.option;
    std::replace(argument.begin(), argument.end(), '-', '_');
    const py::object value = k[argument.c_str()];
    if (!py::isinstance<py::str>(value) || !ParseMtldWay(way, value.cast<std::string>(), mtld)) {
      throw py::value_error(argument + ": '" + way.first + "' or '" + way.second + "', not " +
                            py::repr(value).cast<std::string>());
    }
  }
  s.MeasureOptions.vocdSeed = k["vocd_seed"].cast<std::uint64_t>();
  s.MeasureOptions.segment = k["msttr_segment"].cast<std::uint32_t>();
  const auto sample = k["hdd_sample"].cast<std::uint32_t>();
  if (sample == 0 || sample > kLargestHddSample) {
    throw py::value_error("hdd_sample: from 1 to " + std::to_string(kLargestHddSample) + " tokens");
  }
  s.MeasureOptions.hddSample = sample;
  return s;
}

// Whether a str may be read by its kind and data: a legacy str of an
// extension (Python 3.11 and before) is made ready first. Sets the Python
// error when it cannot be (memory).
inline bool Ready(PyObject* text) {
#if PY_VERSION_HEX < 0x030C0000
  return PyUnicode_READY(text) == 0;
#else
  (void)text;
  return true;
#endif
}

// A token sequence (a list or tuple of str) as the lines format's text
// (tokenizer/TokenLines.h), read straight from the str objects. A token
// that is no str, or holds a line break, U+0000 or a lone surrogate, is
// refused naming its place in `argument`: a token refused sends the whole
// sequence the careful road, for the first token to blame.
[[noreturn]] void RefuseTokens(PyObject** items, Py_ssize_t count, const std::string& argument) {
  for (Py_ssize_t k = 0; k < count; ++k) {
    PyObject* token = items[k];
    auto where = [&] { return argument + ": token " + std::to_string(k); };
    if (!PyUnicode_Check(token)) throw py::type_error(where() + " is no str");
    if (!Ready(token)) throw py::error_already_set();
    switch (TTokenLines::FaultOf(PyUnicode_KIND(token), PyUnicode_DATA(token),
                                 static_cast<std::size_t>(PyUnicode_GET_LENGTH(token)))) {
      case TTokenFault::kNone:
        break;
      case TTokenFault::kBreak:
        throw py::value_error(where() + " holds a line break or U+0000; a token is one line");
      case TTokenFault::kSurrogate:
      case TTokenFault::kBeyond:
        throw py::value_error(where() + " holds a lone surrogate");
    }
  }
  throw py::value_error(argument + ": a token is refused");  // not reached: the fast road refused one
}

std::u16string JoinedTokens(const py::handle sequence, const std::string& argument) {
  if (!PyList_Check(sequence.ptr()) && !PyTuple_Check(sequence.ptr())) {
    throw py::type_error(argument + ": a token sequence is a list or tuple of str");
  }
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence.ptr());
  PyObject** items = PySequence_Fast_ITEMS(sequence.ptr());
  TTokenLines lines(static_cast<std::size_t>(count));
  // A compact str keeps its characters inside the object, after a header
  // of more than eight bytes: the bytes before them are the object's own.
  static_assert(sizeof(PyASCIIObject) >= 8);
  // The str objects lie apart in memory, and after other work, out of the
  // cache: each is asked for some tokens ahead, its header and characters.
  constexpr Py_ssize_t kAhead = 16;
  for (Py_ssize_t k = 0; k < count; ++k) {
    if (k + kAhead < count) {
      const char* ahead = reinterpret_cast<const char*>(items[k + kAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + sizeof(PyASCIIObject));
    }
    PyObject* token = items[k];
    if (!PyUnicode_Check(token)) RefuseTokens(items, count, argument);
    if (!Ready(token)) throw py::error_already_set();
    if (!lines.Append(PyUnicode_KIND(token), PyUnicode_DATA(token),
                      static_cast<std::size_t>(PyUnicode_GET_LENGTH(token)), PyUnicode_IS_COMPACT(token))) {
      RefuseTokens(items, count, argument);
    }
  }
  return lines.Take();
}

// Inputs from the Python layer: (kind, text or path, tokens, argument)
// tuples; the tokens a list or tuple.
std::vector<TMemoryInput> MemoryInputsOf(const py::list& items) {
  std::vector<TMemoryInput> inputs;
  for (const py::handle item : items) {
    const auto tuple = item.cast<py::tuple>();
    TMemoryInput input;
    input.kind = static_cast<TMemoryInput::TKind>(tuple[0].cast<int>());
    if (input.kind == TMemoryInput::TKind::kTokens) {
      input.text = JoinedTokens(tuple[2], tuple[3].cast<std::string>());
      input.knownTokens = static_cast<std::uint64_t>(PySequence_Fast_GET_SIZE(tuple[2].ptr()));
    } else {
      input.text = TextOf(tuple[1], tuple[3].cast<std::string>());
    }
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// The column handed to numpy as it is, without a copy: the array owns it.
template <class T, class TAllocator>
py::array_t<T> ToArray(std::vector<T, TAllocator>&& values) {
  using TVector = std::vector<T, TAllocator>;
  auto* owned = new TVector(std::move(values));
  py::capsule owner(owned, [](void* p) { delete static_cast<TVector*>(p); });
  return py::array_t<T>(static_cast<py::ssize_t>(owned->size()), owned->data(), owner);
}

// The window records as arrays, moved out of `w`: token, text, pass,
// types, hapax, entropy, and the chosen measures as (short name, array).
py::dict WindowColumns(TArraysSink& w, TColumn<std::uint32_t>&& text, TColumn<std::uint8_t>&& pass) {
  py::dict out;
  out["token"] = ToArray(std::move(w.tokens));
  out["text"] = ToArray(std::move(text));
  out["pass"] = ToArray(std::move(pass));
  out["types"] = ToArray(std::move(w.types));
  out["hapax"] = ToArray(std::move(w.hapax));
  out["entropy"] = ToArray(std::move(w.entropy));
  py::list measures;
  for (std::size_t k = 0; k < w.Chosen().size(); ++k) {
    measures.append(py::make_tuple(MeasureInfo(w.Chosen()[k]).shortName, ToArray(w.TakeValues(k))));
  }
  out["measures"] = measures;
  return out;
}

// Runs `compute(stop, tokens, texts)` on a thread of its own while this
// thread waits with the GIL released, looking for Ctrl+C and calling
// `progress(tokens, texts)` every 50 ms and once more at the end with the
// final counts; the run's failure or the interrupt, raised here.
template <class TResult, class TCompute>
TResult Watched(TCompute compute, const py::object& progress) {
  std::atomic<std::uint64_t> tokens{0}, texts{0};
  std::optional<TResult> result;
  {
    py::gil_scoped_release release;
    result = RunWatched<TResult>([&](const TStopFlag& stop) { return compute(stop, tokens, texts); },
                                 [&] {
                                   py::gil_scoped_acquire acquire;
                                   if (PyErr_CheckSignals() != 0) throw py::error_already_set();
                                   if (!progress.is_none()) {
                                     progress(tokens.load(std::memory_order_relaxed),
                                              texts.load(std::memory_order_relaxed));
                                   }
                                   return true;
                                 });
  }
  if (!progress.is_none()) progress(tokens.load(), texts.load());
  return std::move(*result);
}

// `perText`: "none" (the windows alone), or the per-text road, each text
// counted alone, on `jobs` threads (0: the processors the process may use),
// with a window along each text ("window") or its whole-text values alone
// ("whole").
py::dict InMemory(const py::list& items, const py::dict& settingsArguments, bool bothPasses,
                  const std::string& perText, unsigned jobs, const py::object& progress) {
  const TRunSettings settings = SettingsOf(settingsArguments);
  if (perText != "none" && perText != "window" && perText != "whole") throw py::value_error("perText: " + perText);
  const bool textMeasures = perText != "none";
  const std::vector<TMemoryInput> inputs = MemoryInputsOf(items);
  TMemoryResults results = Watched<TMemoryResults>(
      [&](const TStopFlag& stop, std::atomic<std::uint64_t>& tokens, std::atomic<std::uint64_t>& texts) {
        TMemoryRunOptions options;
        options.bothPasses = bothPasses;
        options.textMeasures = textMeasures;
        options.textsAlone = textMeasures;
        options.wholeTextsOnly = perText == "whole";
        options.jobs = jobs == 0 ? UsableProcessors() : jobs;
        options.stop = &stop;
        options.tokensDone = &tokens;
        options.textsDone = &texts;
        return RunInMemory(settings, inputs, options);
      },
      progress);
  py::dict out = WindowColumns(results.windows, std::move(results.windowText), std::move(results.windowPass));
  // The texts' figures, a column each.
  std::vector<std::uint64_t> textTokens;
  std::vector<double> types, hapax, entropy;
  std::vector<std::vector<double>> means(MeasuresOf(settings.Measures).size()), values;
  for (const TTextFigures& t : results.texts) {
    textTokens.push_back(t.tokens);
    types.push_back(t.types);
    hapax.push_back(t.hapax);
    entropy.push_back(t.entropy);
    for (std::size_t k = 0; k < t.means.size() && k < means.size(); ++k) means[k].push_back(t.means[k]);
    if (values.size() < t.values.size()) values.resize(t.values.size());
    for (std::size_t k = 0; k < t.values.size(); ++k) values[k].push_back(t.values[k]);
  }
  out["text_tokens"] = ToArray(std::move(textTokens));
  out["text_types"] = ToArray(std::move(types));
  out["text_hapax"] = ToArray(std::move(hapax));
  out["text_entropy"] = ToArray(std::move(entropy));
  py::list meanColumns, valueColumns;
  const std::vector<TMeasure> chosen = MeasuresOf(settings.Measures);
  for (std::size_t k = 0; k < means.size() && perText == "window"; ++k) {
    meanColumns.append(py::make_tuple(MeasureInfo(chosen[k]).shortName, ToArray(std::move(means[k]))));
  }
  // The per-text values: the chosen measures, then those of the order.
  std::vector<std::string> valueNames;
  for (TMeasure m : chosen) valueNames.push_back(MeasureInfo(m).shortName);
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (Has(settings.MeasureOptions.order, static_cast<TOrderMeasure>(m))) {
      valueNames.push_back(kOrderMeasureTable[m].shortName);
    }
  }
  if (values.empty()) values.resize(valueNames.size());
  for (std::size_t k = 0; k < valueNames.size() && k < values.size(); ++k) {
    valueColumns.append(py::make_tuple(valueNames[k], ToArray(std::move(values[k]))));
  }
  out["text_means"] = meanColumns;
  out["text_values"] = valueColumns;
  py::list distributions;
  for (TDistributionBins& d : results.distributions) {
    distributions.append(py::make_tuple(ToArray(std::move(d.values)), ToArray(std::move(d.counts))));
  }
  out["distributions"] = distributions;
  return out;
}

// The texts a folder stands for (run/FolderTexts.h) and the warnings of
// what it left out; None when `path` names no folder.
py::object FolderTextsOf(const std::string& path, bool recursive) {
  std::optional<TFolderTexts> folder;
  {
    py::gil_scoped_release release;
    folder = TextsOfFolder(Utf16(path), recursive);
  }
  if (!folder) return py::none();
  std::vector<std::string> texts;
  for (const std::u16string& text : folder->texts) texts.push_back(EncodeUtf8(text));
  return py::make_tuple(texts, folder->warnings);
}

py::dict RunFiles(const std::vector<std::string>& paths, const std::string& stem, const py::dict& settingsArguments,
                  bool recursive, const py::object& progress) {
  TRunSettings settings = SettingsOf(settingsArguments);
  settings.OutputStem = Utf16(stem);
  std::vector<std::u16string> entries;
  for (const std::string& path : paths) entries.push_back(Utf16(path));
  TRunReport report = Watched<TRunReport>(
      [&](const TStopFlag& stop, std::atomic<std::uint64_t>& tokens, std::atomic<std::uint64_t>&) {
        // A folder gives its texts as in the window and lexaret-batch, what
        // it left out first among the warnings.
        std::vector<std::string> folderWarnings;
        settings.FileList = ExpandFolders(entries, folderWarnings, recursive);
        auto observe = [&tokens](const TRunProgress& p) { tokens.store(p.tokens, std::memory_order_relaxed); };
        TRunReport done = RunProcessing(settings, TRunObserver::Of(observe), &stop);
        done.warnings.insert(done.warnings.begin(), folderWarnings.begin(), folderWarnings.end());
        return done;
      },
      progress);
  py::dict out;
  out["warnings"] = report.warnings;
  out["tokens"] = report.tokens;
  out["message"] = DoneMessage(report);
  return out;
}

// The windows of a run a chunk at a time (run/ChunkedRun.h), as a Python
// iterator of dicts of arrays. `run_` is touched only with the GIL held; a
// call that waits keeps the run alive with its own reference, so that
// another thread may close or drop the iterator meanwhile: the waiting
// call then ends as the iterator's end.
class TChunks {
 public:
  TChunks(const py::list& items, const py::dict& settingsArguments, std::size_t rows, bool bothPasses,
          py::object progress)
      : progress_(std::move(progress)) {
    const TRunSettings settings = SettingsOf(settingsArguments);
    run_ = std::make_shared<TChunkedRun>(settings, MemoryInputsOf(items), rows, bothPasses);
  }
  py::dict Next() {
    TReference run(run_);
    if (!run.get()) throw py::stop_iteration();
    TWindowChunk chunk;
    for (;;) {
      TChunkedRun::TNext next;
      std::exception_ptr failure;
      {
        py::gil_scoped_release release;
        try {
          next = run.get()->Next(chunk, 50);
        } catch (...) {
          failure = std::current_exception();
        }
      }
      if (run_ != run.Shared()) throw py::stop_iteration();  // closed meanwhile, by another thread
      if (failure) {
        Close();
        std::rethrow_exception(failure);
      }
      if (next == TChunkedRun::TNext::kChunk) break;
      if (next == TChunkedRun::TNext::kEnd) {
        Close();
        throw py::stop_iteration();
      }
      if (PyErr_CheckSignals() != 0) {
        Close();
        throw py::error_already_set();
      }
      if (!progress_.is_none()) {
        try {
          progress_(run.get()->TokensDone(), 0);
        } catch (...) {
          Close();
          throw;
        }
      }
    }
    return WindowColumns(*chunk.windows, std::move(chunk.text), std::move(chunk.pass));
  }
  // Stops the run and, unless a waiting call still holds it, waits for its
  // thread (the iterator dropped early).
  void Close() {
    std::shared_ptr<TChunkedRun> run = std::move(run_);
    if (!run) return;
    run->Stop();
    py::gil_scoped_release release;
    run.reset();
  }
  ~TChunks() { Close(); }

 private:
  // A call's own reference to the run, let go of without the GIL: the last
  // one waits for the run's thread.
  class TReference {
   public:
    explicit TReference(std::shared_ptr<TChunkedRun> run) : run_(std::move(run)) {}
    ~TReference() {
      if (!run_) return;
      py::gil_scoped_release release;
      run_.reset();
    }
    TChunkedRun* get() const { return run_.get(); }
    const std::shared_ptr<TChunkedRun>& Shared() const { return run_; }

   private:
    std::shared_ptr<TChunkedRun> run_;
  };

  std::shared_ptr<TChunkedRun> run_;
  py::object progress_;
};

// The tokens of one input as (the distinct tokens, each token's place
// among them), cut on a thread of its own so that Ctrl+C stops it.
py::list Tokens(const py::tuple& item, const py::object& formatName, bool caseSensitive) {
  py::list items;
  items.append(item);
  const THow format = FormatOf(formatName);
  const std::vector<TMemoryInput> inputs = MemoryInputsOf(items);
  TTokenCodes tokens = Watched<TTokenCodes>(
      [&](const TStopFlag& stop, std::atomic<std::uint64_t>&, std::atomic<std::uint64_t>&) {
        return TokenCodesOf(inputs[0], format, caseSensitive, &stop);
      },
      py::none());
  // Each distinct token one str, the list's items references to it: 8
  // bytes a token beyond the distinct tokens' characters.
  std::vector<py::str> types;
  types.reserve(tokens.types.size());
  for (const std::u16string& type : tokens.types) types.emplace_back(EncodeUtf8(type));
  tokens.types = {};
  py::list list(tokens.codes.size());
  for (std::size_t k = 0; k < tokens.codes.size(); ++k) {
    PyObject* type = types[tokens.codes[k]].ptr();
    Py_INCREF(type);
    PyList_SET_ITEM(list.ptr(), static_cast<Py_ssize_t>(k), type);
  }
  return list;
}

}  // namespace
}  // namespace lexaret

PYBIND11_MODULE(_lexaret, m) {
  using namespace lexaret;
  m.doc() = "Lexaret's computation; use the lexaret package, not this module.";
  LexaretError() = py::exception<TError>(m, "Error");
  // pybind11 finds numpy's C interface once, in a function's static, by
  // importing numpy: made here, under the import lock, rather than at a
  // first call, where one thread would wait for the static while holding
  // the GIL and the importing one for the GIL (several threads' first
  // calls at once hung for ever).
  {
    std::vector<double> doubles;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> words;
    std::vector<std::uint64_t> counts;
    (void)ToArray(std::move(doubles));
    (void)ToArray(std::move(bytes));
    (void)ToArray(std::move(words));
    (void)ToArray(std::move(counts));
  }
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const TError& error) {
      PyErr_SetString(LexaretError().ptr(), ErrorForDisplay(error).c_str());
    }
  });
  m.def("in_memory", &InMemory);
  m.def("run_files", &RunFiles);
  m.def("folder_texts", &FolderTextsOf);
  m.def("tokens", &Tokens);
  py::class_<TChunks>(m, "Chunks")
      .def(py::init<const py::list&, const py::dict&, std::size_t, bool, py::object>())
      .def("__iter__", [](TChunks& self) -> TChunks& { return self; })
      .def("__next__", &TChunks::Next)
      .def("close", &TChunks::Close);
  m.def("number_text", [](double value) { return std::isfinite(value) ? RealText(value) : std::string("N/A"); },
        "A real as the result files write it (15 significant digits, '.' as the decimal separator, N/A where "
        "undefined).");
  py::list along, order;
  for (const TMeasureInfo& info : kMeasureTable) along.append(py::make_tuple(info.shortName, info.name));
  for (const TOrderMeasureInfo& info : kOrderMeasureTable) order.append(py::make_tuple(info.shortName, info.name));
  m.attr("version") = LexaretVersion();
  m.attr("along_measures") = along;
  m.attr("order_measures") = order;
}
