// Reading result files for the Charts window. A series (or measures) file
// is read on a thread of its own while the window's thread keeps drawing;
// this is the only part of the window that knows of threads.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>
#include <string>

#include "charts/ResultFiles.h"
#include "charts/Series.h"

class QWidget;

namespace lexaret {

// A run's result files as read for the Charts window.
struct TResultSet {
  TSeries series;
  std::vector<TDistribution> distributions;
  std::vector<std::vector<std::string>> averages;  // the header row first
  // The measures, when the run computed any and they belong to the series.
  bool hasMeasures = false;
  TSeries measures;
  std::vector<std::vector<std::string>> measureMeans;
  // The per-text file's rows, when there is one.
  std::vector<std::vector<std::string>> perText;
  // What the settings file says, when it speaks of this series.
  TRecordedSettings settings;
  bool seriesFound = false;
  // What cannot be read or shown, one sentence each (naming file and line);
  // the rest of the set is shown.
  QStringList problems;
  // Said instead of the charts when there are none: no series file, or
  // its reading cancelled.
  QString instead;
};

// The result files of the output stem `stem`, the series and measures read
// as ReadSeriesInBackground reads them. Throws nothing: what goes wrong is
// in `problems` or `instead`.
TResultSet LoadResultSet(QWidget* parent, const QString& stem, const bool& cancel);

// The series file `name` (the measures file, with `measures`) read on a
// worker thread while the windows are drawn, with a progress bar and
// Cancel shown over `parent` after half a second. Throws TError::Stopped
// when Cancel is pressed or `cancel` turns true, and what the reading
// throws.
TSeries ReadSeriesInBackground(QWidget* parent, const std::u16string& name, bool measures, const bool& cancel);

// Why a measures file is not the series' own (another run's, left by a
// later run without measures): its lines or token numbers differ, or it is
// older; empty when it belongs.
QString MeasuresMismatch(const TSeries& measures, const TSeries& series, const QDateTime& measuresTime,
                         const QDateTime& seriesTime);

// The settings of the run that wrote `series` under `stem`, from its
// settings file: empty when there is none (results of an earlier version),
// or when it is another run's (its lag or output every are not the
// series', or it is older than the series: a later run failed or was
// stopped). A file that cannot be read is said in `problem`.
TRecordedSettings RecordedSettingsOf(const QString& stem, const TSeries& series, QString* problem = nullptr);

}  // namespace lexaret
