#include "ui/ResultLoader.h"

#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "charts/ByText.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "run/ResultNames.h"
#include "ui/WorkerEnd.h"

namespace lexaret {

TSeries ReadSeriesInBackground(QWidget* parent, const std::u16string& name, bool measures, const bool& cancel) {
  // The reading goes on on a thread of its own while this one keeps the
  // windows drawn and shows its progress, with Cancel, after half a second.
  struct TShared {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<bool> cancel{false};
    std::exception_ptr failure;  // the reader's, read once it has finished
    TSeries data;
  } shared;
  QEventLoop loop;
  TWorkerEnd end(loop);
  std::thread reader([&] {
    auto onRead = [&](std::uint64_t bytes) {
      shared.bytes.store(bytes, std::memory_order_relaxed);
      return !shared.cancel.load(std::memory_order_relaxed);
    };
    try {
      shared.data = measures ? TSeries::ReadMeasures(name, TReadBytes::Of(onRead))
                             : TSeries::Read(name, TReadBytes::Of(onRead));
    } catch (...) {
      shared.failure = std::current_exception();
    }
    end.Finish();
  });
  QProgressDialog progress(measures ? "Reading the measures..." : "Reading the series...", "Cancel", 0, 1000, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // The bar counts thousandths of the file.
  const auto size = static_cast<std::uint64_t>(std::max<qint64>(1, QFileInfo(QString::fromStdU16String(name)).size()));
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
    const std::uint64_t bytes = shared.bytes.load(std::memory_order_relaxed);
    progress.setValue(static_cast<int>(std::min<std::uint64_t>(999, bytes / size * 1000 + bytes % size * 1000 / size)));
    if (progress.wasCanceled() || cancel) shared.cancel = true;
  });
  tick.start(50);
  end.Wait();
  reader.join();
  if (shared.failure) std::rethrow_exception(shared.failure);
  return std::move(shared.data);
}

QString MeasuresMismatch(const TSeries& measures, const TSeries& series, const QDateTime& measuresTime,
                         const QDateTime& seriesTime) {
  if (measures.Size() != series.Size()) {
    return QString("they have %1 lines and the series %2, so another run wrote them").arg(measures.Size()).arg(series.Size());
  }
  if (measures.FirstToken() != series.FirstToken() || measures.LastToken() != series.LastToken()) {
    return "their token numbers are not the series' (another lag or other texts)";
  }
  // Both are written to the end of one run; a second or two between their
  // last writes, but not a run's length.
  if (measuresTime.isValid() && seriesTime.isValid() && measuresTime.secsTo(seriesTime) > 2) {
    return "they are older than the series, so an earlier run wrote them";
  }
  return QString();
}


TRecordedSettings RecordedSettingsOf(const QString& stem, const TSeries& series, QString* problem) {
  const std::u16string base = stem.toStdU16String();
  const QFileInfo file(QString::fromStdU16String(base + kSettingsSuffix));
  if (!file.exists()) return {};
  TRecordedSettings recorded;
  try {
    recorded = ReadSettingsFile(base + kSettingsSuffix);
  } catch (const TError& error) {
    if (problem != nullptr) *problem = QString::fromStdString(ErrorForDisplay(error));
    return {};
  }
  // Written after the series' last line; a second or two between them.
  const QDateTime seriesTime = QFileInfo(QString::fromStdU16String(base + kSeriesSuffix)).lastModified();
  if (file.lastModified().isValid() && seriesTime.isValid() && file.lastModified().secsTo(seriesTime) > 2) return {};
  if (!SettingsFitSeries(recorded, series)) return {};
  return recorded;
}

TResultSet LoadResultSet(QWidget* parent, const QString& stem, const bool& cancel) {
  TResultSet set;
  QStringList& problems = set.problems;
  const std::u16string base = stem.toStdU16String();
  if (!QFileInfo::exists(QString::fromStdU16String(base + kSeriesSuffix))) {
    set.instead = (QString("No results under \"%1\" yet: there is no \"%2\". Process some texts in the main window, or "
                      "open a series file (...-Series.txt) with Open.")
                  .arg(QDir::toNativeSeparators(QFileInfo(stem).absoluteFilePath()),
                       QFileInfo(stem).fileName() + QString::fromStdU16String(kSeriesSuffix)));
    return set;
  }
  set.seriesFound = true;
  // Whatever goes wrong reading one file is said here, and the rest of the
  // application goes on: a file that is not a result file, and memory that
  // runs out on a huge series, too.
  const auto attempt = [&](const std::u16string& name, const auto& read) {
    try {
      read();
    } catch (const TError& error) {
      problems << QString::fromStdString(ErrorForDisplay(error));
    } catch (const std::bad_alloc&) {
      problems << QString("Not enough memory to read \"%1\".")
                      .arg(QDir::toNativeSeparators(QFileInfo(QString::fromStdU16String(name)).absoluteFilePath()));
    } catch (const std::exception& error) {
      problems << QString::fromStdString(MessageForDisplay(error.what()));
    }
  };
  // A series or measures file; false when its reading was cancelled.
  const auto readSeries = [&](const std::u16string& name, bool measures, TSeries& into) {
    bool cancelled = false;
    attempt(name, [&] {
      try {
        into = ReadSeriesInBackground(parent, name, measures, cancel);
      } catch (const TError& error) {
        if (!error.IsStop()) throw;
        cancelled = true;
      }
    });
    return !cancelled;
  };
  {
    if (!readSeries(base + kSeriesSuffix, false, set.series)) {
      set.series = {};
      set.instead = "Reading the series was cancelled. Open it again, or another one, with Open.";
      return set;
    }
    if (set.series.Size() == 0 && problems.isEmpty()) {
      problems << "The series holds no windows: its run ended before the window first filled (a lag longer than "
                  "the text, or a run that failed or was stopped early).";
    }
    if (set.series.UnfinishedLineLeftOut()) {
      problems << QString("The last line of the series was not finished (a run still writing it?) and was left "
                          "out: %1 lines read.")
                      .arg(set.series.Size());
    }
  }
  {
    QString problem;
    set.settings = RecordedSettingsOf(stem, set.series, &problem);
    if (!problem.isEmpty()) problems << problem;
  }
  attempt(base + kDistributionSuffix, [&] { set.distributions = ReadDistributionFile(base + kDistributionSuffix); });
  attempt(base + kAverageSuffix, [&] { set.averages = ReadAveragesFile(base + kAverageSuffix); });

  // The measures, when the run computed any, and only when they are this
  // series' own: a later run without measures leaves an earlier run's.
  const std::u16string measuresName = base + kMeasuresSuffix;
  const QFileInfo measuresFile(QString::fromStdU16String(measuresName));
  bool hasMeasures = measuresFile.exists();
  if (hasMeasures) {
    const bool cancelled = !readSeries(measuresName, true, set.measures);
    if (cancelled) problems << "Reading the measures was cancelled.";
    if (set.measures.UnfinishedLineLeftOut()) {
      problems << QString("The last line of the measures was not finished and was left out: %1 lines read.")
                      .arg(set.measures.Size());
    }
    const QString why = MeasuresMismatch(
        set.measures, set.series, measuresFile.lastModified(),
        QFileInfo(QString::fromStdU16String(base + kSeriesSuffix)).lastModified());
    if (!cancelled && !why.isEmpty()) {
      // With no series to show, what is wrong with it says enough.
      if (set.series.Size() > 0) {
        problems << QString("The measures in \"%1\" are not shown: %2.")
                        .arg(QDir::toNativeSeparators(measuresFile.absoluteFilePath()), why);
      }
      set.measures = {};
      hasMeasures = false;
    } else {
      // Earlier versions named the means file otherwise.
      const std::u16string meansName =
          IdentifyFile(base + kMeasureMeansSuffix) || !IdentifyFile(base + kOldMeasureMeansSuffix)
              ? base + kMeasureMeansSuffix
              : base + kOldMeasureMeansSuffix;
      attempt(meansName, [&] { set.measureMeans = ReadAveragesFile(meansName, 0); });
    }
  }
  set.hasMeasures = hasMeasures;
  const std::u16string perTextName = base + kPerTextSuffix;
  if (QFileInfo::exists(QString::fromStdU16String(perTextName))) {
    attempt(perTextName, [&] { set.perText = ReadAveragesFile(perTextName, 0); });
  }
  return set;
}

}  // namespace lexaret
