#include "ui/ChartsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QRubberBand>
#include <QSpinBox>
#include <QTabWidget>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <optional>
#include <cmath>
#include <new>
#include <chrono>
#include <thread>
#include <mutex>
#include <condition_variable>
#include <atomic>

#include "platform/Error.h"
#include "ui/WorkerEnd.h"
#include "run/ProcessingRun.h"
#include "numeric/NumberText.h"
#include "run/ResultNames.h"

namespace lexaret {
namespace {

QColor Color(TColor c) { return QColor(c.r, c.g, c.b); }

}  // namespace

void PaintScene(QPainter& painter, const TScene& scene) {
  for (const TScene::TRect& r : scene.rects) painter.fillRect(QRectF(r.x, r.y, r.width, r.height), Color(r.fill));
  for (const TScene::TLine& l : scene.lines) {
    QPen pen(Color(l.color));
    if (l.dashed) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(QPointF(l.from.x, l.from.y), QPointF(l.to.x, l.to.y));
  }
  for (const TScene::TPolyline& p : scene.polylines) {
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(p.points.size()));
    for (const TScene::TPoint& point : p.points) polygon << QPointF(point.x, point.y);
    painter.setPen(QPen(Color(p.color), 1));
    painter.drawPolyline(polygon);
  }
  const QFontMetricsF metrics(painter.font());
  for (const TScene::TText& t : scene.texts) {
    const QString text = QString::fromStdString(t.text);
    double x = t.at.x;
    if (t.align == TScene::TAlign::kCenter) x -= metrics.horizontalAdvance(text) / 2;
    if (t.align == TScene::TAlign::kRight) x -= metrics.horizontalAdvance(text);
    painter.setPen(Color(t.color));
    painter.drawText(QPointF(x, t.at.y), text);
  }
}

TSeriesView::TSeriesView(QWidget* parent) : QWidget(parent), band_(new QRubberBand(QRubberBand::Rectangle, this)) {
  setMouseTracking(true);
  setMinimumSize(400, 300);
}

void TSeriesView::SetData(const TSeries* data, std::vector<TBoundary> boundaries, std::uint64_t firstPassEnd) {
  data_ = data;
  viewSceneValid_ = false;
  boundaries_ = std::move(boundaries);
  firstPassEnd_ = firstPassEnd;
  ResetZoom();
}

void TSeriesView::ShowBothPasses(bool both) {
  bothPasses_ = both;
  ResetZoom();
}

void TSeriesView::ResetZoom() {
  if (data_ == nullptr || data_->Size() == 0) {
    from_ = 0;
    to_ = 1;
  } else {
    from_ = static_cast<double>(data_->FirstToken());
    std::uint64_t last = data_->LastToken();
    // The first pass ends at its last token; a series that never got there
    // (a stopped run) ends where it ends.
    if (!bothPasses_ && firstPassEnd_ > 0 && firstPassEnd_ >= data_->FirstToken()) last = std::min(last, firstPassEnd_);
    to_ = static_cast<double>(last);
    if (to_ <= from_) to_ = from_ + 1;
  }
  viewSceneValid_ = false;
  ClearReadOut();
  update();
}

void TSeriesView::ZoomTo(double from, double to) {
  if (!(to - from >= 2)) return;  // closer than a window or two shows nothing more
  if (from == from_ && to == to_) return;
  from_ = from;
  to_ = to;
  viewSceneValid_ = false;
  ClearReadOut();
  update();
  emit rangeChanged(from_, to_);
}

int TSeriesView::PanelsHeight() const {
  const std::size_t panels = data_ != nullptr ? data_->Names().size() : 3;
  return static_cast<int>(panels) * 110 + 80;
}

void TSeriesView::ClearReadOut() {
  crosshair_ = -1;
  emit readOut(QString());
}

double TSeriesView::TokenAt(double x) const {
  const double left = SeriesPlotLeft(), right = SeriesPlotRight(width());
  const double share = std::clamp((x - left) / std::max(1.0, right - left), 0.0, 1.0);
  return from_ + share * (to_ - from_);
}

// The user's separators for the axes' numbers.
TNumberStyle UserNumberStyle() {
  const QLocale locale;
  return {locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

TScene TSeriesView::Scene(double width, double height) const {
  static const TSeries kNone;
  return BuildSeriesScene(data_ != nullptr ? *data_ : kNone, from_, to_, width, height, boundaries_, UserNumberStyle());
}

QString TSeriesView::ReadOut(int x) const {
  if (data_ == nullptr || data_->Size() == 0) return {};
  const double token = TokenAt(x);
  TSeriesLine line;
  try {
    const std::size_t at = std::min(data_->LowerBound(TokenAtOrAbove(token)), data_->Size() - 1);
    line = data_->Line(at);
    if (at > 0) {
      const TSeriesLine before = data_->Line(at - 1);
      if (token - static_cast<double>(before.token) < static_cast<double>(line.token) - token) line = before;
    }
  } catch (const TError&) {
    return {};  // the chart says why
  }
  QString text = QString("Tokens %1").arg(line.token);
  static const char* const kSeriesNames[3] = {"types", "hapax legomena", "entropy"};
  for (std::size_t k = 0; k < line.values.size(); ++k) {
    const double value = line.values[k];
    QString shown;
    if (value != value) {
      shown = "N/A";
    } else if (!data_->IsMeasures() && k < 2) {
      shown = QString::number(static_cast<std::uint64_t>(value));
    } else {
      shown = QString::fromStdString(RealText(value));
    }
    const QString name = data_->IsMeasures() || k >= 3 ? QString::fromStdString(data_->Names()[k]) : kSeriesNames[k];
    text += QString("   %1 %2").arg(name, shown);
  }
  return text;
}

// The scene `build` lays out, or the reason it cannot be (a series file
// changed or gone since it was read) in its place.
template <class TBuild>
TScene SceneOrReason(double width, double height, const TBuild& build) {
  try {
    return build();
  } catch (const TError& error) {
    return MessageScene(width, height, ErrorForDisplay(error));
  } catch (const std::bad_alloc&) {
    return MessageScene(width, height, "Not enough memory to draw the chart.");
  }
}

const TScene& TSeriesView::ViewScene() {
  if (!viewSceneValid_ || viewScene_.width != width() || viewScene_.height != height()) {
    viewScene_ = SceneOrReason(width(), height(), [&] { return Scene(width(), height()); });
    viewSceneValid_ = true;
  }
  return viewScene_;
}

void TSeriesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintScene(painter, ViewScene());
  if (crosshair_ >= 0) {
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(crosshair_, 0, crosshair_, height());
  }
}

void TSeriesView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const double factor = std::pow(0.8, steps);
  const double centre = TokenAt(event->position().x());
  ZoomTo(centre - (centre - from_) * factor, centre + (to_ - centre) * factor);
  event->accept();
}

void TSeriesView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bandStart_ = static_cast<int>(event->position().x());
  band_->setGeometry(QRect(bandStart_, 0, 1, height()));
  band_->show();
}

void TSeriesView::mouseMoveEvent(QMouseEvent* event) {
  const int x = static_cast<int>(event->position().x());
  crosshair_ = x;
  emit readOut(ReadOut(x));
  if (bandStart_ >= 0) band_->setGeometry(QRect(QPoint(std::min(bandStart_, x), 0), QPoint(std::max(bandStart_, x), height())));
  update();
}

void TSeriesView::mouseReleaseEvent(QMouseEvent* event) {
  if (bandStart_ < 0) return;
  const int x = static_cast<int>(event->position().x());
  band_->hide();
  if (std::abs(x - bandStart_) > 4) ZoomTo(TokenAt(std::min(bandStart_, x)), TokenAt(std::max(bandStart_, x)));
  bandStart_ = -1;
}

TScene TDistributionView::Scene(double width, double height) const {
  static const std::vector<TDistribution> kNone;
  return BuildDistributionScene(data_ != nullptr ? *data_ : kNone, width, height, UserNumberStyle());
}

void TDistributionView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintScene(painter, Scene(width(), height()));
}

TByTextView::TByTextView(QWidget* parent) : QWidget(parent) { setMinimumSize(400, 300); }

void TByTextView::SetCurves(std::vector<TTextCurve> curves) {
  curves_ = std::move(curves);
  ResetZoom();
}

void TByTextView::ResetZoom() {
  from_ = 0;
  to_ = std::max<double>(1, static_cast<double>(LongestText(curves_)));
  viewSceneValid_ = false;
  update();
}

TScene TByTextView::Scene(double width, double height) const {
  return BuildByTextScene(curves_, from_, to_, width, height, UserNumberStyle());
}

void TByTextView::paintEvent(QPaintEvent*) {
  if (!viewSceneValid_ || viewScene_.width != width() || viewScene_.height != height()) {
    viewScene_ = SceneOrReason(width(), height(), [&] { return Scene(width(), height()); });
    viewSceneValid_ = true;
  }
  QPainter painter(this);
  PaintScene(painter, viewScene_);
}

void TByTextView::wheelEvent(QWheelEvent* event) {
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const double left = SeriesPlotLeft(), right = SeriesPlotRight(width());
  const double share = std::clamp((event->position().x() - left) / std::max(1.0, right - left), 0.0, 1.0);
  const double centre = from_ + share * (to_ - from_);
  const double factor = std::pow(0.8, steps);
  const double from = std::max(0.0, centre - (centre - from_) * factor), to = centre + (to_ - centre) * factor;
  if (to - from >= 2) {
    from_ = from;
    to_ = to;
    viewSceneValid_ = false;
    update();
  }
  event->accept();
}

TChartsWindow::TChartsWindow() {
  setObjectName("ChartsWindow");
  setWindowTitle("Charts");
  resize(900, 680);
  auto* layout = new QVBoxLayout(this);
  Messages = new QLabel(this);
  Messages->setObjectName("Messages");
  Messages->setWordWrap(true);
  Messages->setStyleSheet("color: #b00000");
  Messages->hide();
  layout->addWidget(Messages);
  auto* top = new QHBoxLayout;
  OpenButton = new QPushButton("Open...", this);
  OpenButton->setToolTip("Open the results of a series file (...-Series.txt) and the files beside it");
  RecentBox = new QComboBox(this);
  RecentBox->setObjectName("RecentResults");
  RecentBox->setMinimumContentsLength(30);
  RecentBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  BothPassesBox = new QCheckBox("Both passes", this);
  BothPassesBox->setToolTip("The series holds the text twice: show the second pass and the windows across the join too");
  top->addWidget(OpenButton);
  top->addWidget(new QLabel("Recent:", this));
  top->addWidget(RecentBox, 1);
  top->addWidget(BothPassesBox);
  CompareButton = new QPushButton("Compare with...", this);
  CompareButton->setToolTip("Lay the texts of another run's results over these in the By text view");
  ClearCompareButton = new QPushButton("Clear comparison", this);
  top->addWidget(CompareButton);
  top->addWidget(ClearCompareButton);
  layout->addLayout(top);
  EmptyLabel = new QLabel(this);
  EmptyLabel->setObjectName("EmptyLabel");
  EmptyLabel->setWordWrap(true);
  EmptyLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(EmptyLabel);
  Tabs = new QTabWidget(this);
  SeriesView = new TSeriesView(Tabs);
  DistributionView = new TDistributionView(Tabs);
  AveragesTable = new QTableWidget(Tabs);
  AveragesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tabs->addTab(SeriesView, "Along the text");
  Tabs->addTab(DistributionView, "Distributions");
  Tabs->addTab(AveragesTable, "Averages");
  ByTextView = new TByTextView(Tabs);
  Tabs->addTab(ByTextView, "By text");
  MeasuresTab = new QWidget(Tabs);
  auto* measuresLayout = new QVBoxLayout(MeasuresTab);
  measuresLayout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(MeasuresTab);
  scroll->setWidgetResizable(true);
  MeasuresView = new TSeriesView(scroll);
  MeasuresView->setObjectName("MeasuresView");
  scroll->setWidget(MeasuresView);
  measuresLayout->addWidget(scroll, 1);
  MeasureMeansTable = new QTableWidget(MeasuresTab);
  MeasureMeansTable->setObjectName("MeasureMeans");
  MeasureMeansTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MeasureMeansTable->setMaximumHeight(130);
  measuresLayout->addWidget(MeasureMeansTable);
  Tabs->addTab(MeasuresTab, "Measures");
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), false);
  layout->addWidget(Tabs, 1);
  ReadOutLabel = new QLabel(this);
  layout->addWidget(ReadOutLabel);
  auto* buttons = new QHBoxLayout;
  ResetZoomButton = new QPushButton("Reset zoom", this);
  ExportWidth = new QSpinBox(this);
  ExportHeight = new QSpinBox(this);
  for (QSpinBox* box : {ExportWidth, ExportHeight}) box->setRange(100, 10000);
  ExportWidth->setValue(1600);
  ExportHeight->setValue(1000);
  ExportButton = new QPushButton("Export...", this);
  buttons->addWidget(ResetZoomButton);
  buttons->addStretch(1);
  buttons->addWidget(new QLabel("Export size:", this));
  buttons->addWidget(ExportWidth);
  buttons->addWidget(new QLabel("x", this));
  buttons->addWidget(ExportHeight);
  buttons->addWidget(ExportButton);
  layout->addLayout(buttons);
  connect(ResetZoomButton, &QPushButton::clicked, SeriesView, &TSeriesView::ResetZoom);
  connect(ResetZoomButton, &QPushButton::clicked, MeasuresView, &TSeriesView::ResetZoom);
  // The series and the measures share their token axis: a zoom in one is a
  // zoom in the other.
  connect(SeriesView, &TSeriesView::rangeChanged, MeasuresView, &TSeriesView::ZoomTo);
  connect(MeasuresView, &TSeriesView::rangeChanged, SeriesView, &TSeriesView::ZoomTo);
  connect(MeasuresView, &TSeriesView::readOut, ReadOutLabel, &QLabel::setText);
  connect(Tabs, &QTabWidget::currentChanged, MeasuresView, &TSeriesView::ClearReadOut);
  connect(BothPassesBox, &QCheckBox::toggled, MeasuresView, &TSeriesView::ShowBothPasses);
  connect(ExportButton, &QPushButton::clicked, this, &TChartsWindow::ExportClick);
  connect(SeriesView, &TSeriesView::readOut, ReadOutLabel, &QLabel::setText);
  // The read-out speaks of the series only.
  connect(Tabs, &QTabWidget::currentChanged, SeriesView, &TSeriesView::ClearReadOut);
  connect(OpenButton, &QPushButton::clicked, this, &TChartsWindow::OpenClick);
  connect(CompareButton, &QPushButton::clicked, this, &TChartsWindow::CompareClick);
  connect(ClearCompareButton, &QPushButton::clicked, this, &TChartsWindow::ClearComparison);
  connect(ResetZoomButton, &QPushButton::clicked, ByTextView, &TByTextView::ResetZoom);
  connect(BothPassesBox, &QCheckBox::toggled, SeriesView, &TSeriesView::ShowBothPasses);
  connect(RecentBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    if (index > 0) Load(RecentBox->itemData(index).toString());
  });
  chooseSeriesFile = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, "Open results", QString(), "Series files (*-Series.txt);;All files (*)");
  };
  FillRecent();
  ShowEmpty("No results to show yet. Process some texts in the main window and press Charts, or open a series "
            "file (...-Series.txt) with Open.");
}

namespace {

QSettings Settings() { return QSettings("Lexaret", "Lexaret"); }

}  // namespace

QStringList TChartsWindow::RecentStems() const { return Settings().value("charts/recent").toStringList(); }

void TChartsWindow::FillRecent() {
  RecentBox->clear();
  RecentBox->addItem(RecentStems().isEmpty() ? "(none yet)" : "(choose a result set)");
  for (const QString& stem : RecentStems()) {
    // A set whose series has gone since (a temporary folder) is not offered.
    if (!QFileInfo::exists(stem + QString::fromStdU16String(kSeriesSuffix))) continue;
    RecentBox->addItem(QDir::toNativeSeparators(QFileInfo(stem).absoluteFilePath()), stem);
  }
}

void TChartsWindow::Remember(const QString& stem) {
  QStringList recent = RecentStems();
  const QString absolute = QFileInfo(stem).absoluteFilePath();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecent) recent.removeLast();
  Settings().setValue("charts/recent", recent);
  FillRecent();
}

void TChartsWindow::ShowEmpty(const QString& text) {
  EmptyLabel->setText(text);
  EmptyLabel->setVisible(!text.isEmpty());
  Tabs->setVisible(text.isEmpty());
}

QString TChartsWindow::ChooseStem() {
  const QString chosen = chooseSeriesFile(this);
  if (chosen.isEmpty()) return {};
  const QString suffix = QString::fromStdU16String(kSeriesSuffix);
  if (!chosen.endsWith(suffix, Qt::CaseInsensitive)) {
    Messages->setText(QString("\"%1\" is not a series file: its name does not end in \"%2\".")
                          .arg(QDir::toNativeSeparators(chosen), suffix));
    Messages->show();
    return {};
  }
  return chosen.left(chosen.size() - suffix.size());
}

void TChartsWindow::OpenClick() {
  const QString stem = ChooseStem();
  if (!stem.isEmpty()) Load(stem);
}

void TChartsWindow::CompareClick() {
  if (reading_) return;
  const QString stem = ChooseStem();
  if (stem.isEmpty() || reading_) return;
  reading_ = true;
  Compare(stem);
  reading_ = false;
  // A load asked for meanwhile cancelled this read; now it is done.
  if (pendingStem_) {
    const QString next = *pendingStem_;
    pendingStem_.reset();
    Load(next);
  }
}

void TChartsWindow::Compare(const QString& stem) {
  auto set = std::make_unique<TComparedSet>();
  set->stem = stem;
  const std::u16string base = stem.toStdU16String();
  try {
    cancelReading_ = false;
    set->series = ReadSeriesInBackground(base + kSeriesSuffix);
    set->averages = ReadAveragesFile(base + kAverageSuffix);
  } catch (const TError& error) {
    if (error.IsStop()) return;  // cancelled: nothing to say
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
    return;
  } catch (const std::bad_alloc&) {
    Messages->setText(QString("Not enough memory to read \"%1\".").arg(QDir::toNativeSeparators(stem)));
    Messages->show();
    return;
  }
  compared_.push_back(std::move(set));
  UpdateCurves();
  Tabs->setCurrentWidget(ByTextView);
}

void TChartsWindow::ClearComparison() {
  compared_.clear();
  UpdateCurves();
}

void TChartsWindow::UpdateCurves() {
  std::vector<TTextCurve> curves;
  try {
    curves = CurvesByText(series_, averages_, QFileInfo(stem_).fileName().toStdString());
    for (const auto& set : compared_) {
      std::vector<TTextCurve> more =
          CurvesByText(set->series, set->averages, QFileInfo(set->stem).fileName().toStdString());
      curves.insert(curves.end(), more.begin(), more.end());
    }
  } catch (const TError& error) {
    // A series read back from its file that changed since: the view shows
    // what could be found, the window says why.
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
  }
  ByTextView->SetCurves(std::move(curves));
}

TSeries TChartsWindow::ReadSeriesInBackground(const std::u16string& name, bool measures) {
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
  QProgressDialog progress(measures ? "Reading the measures..." : "Reading the series...", "Cancel", 0, 1000, this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // The bar counts thousandths of the file.
  const auto size = static_cast<std::uint64_t>(std::max<qint64>(1, QFileInfo(QString::fromStdU16String(name)).size()));
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
    const std::uint64_t bytes = shared.bytes.load(std::memory_order_relaxed);
    progress.setValue(static_cast<int>(std::min<std::uint64_t>(999, bytes / size * 1000 + bytes % size * 1000 / size)));
    if (progress.wasCanceled() || cancelReading_) shared.cancel = true;
  });
  tick.start(50);
  end.Wait();
  reader.join();
  if (shared.failure) std::rethrow_exception(shared.failure);
  return std::move(shared.data);
}

void TChartsWindow::Load(const QString& stem) {
  // One read at a time: a request that comes while a series is read (the
  // main window's Charts pressed meanwhile) cancels that read and is done
  // once it has unwound, never inside it.
  if (reading_) {
    pendingStem_ = stem;
    cancelReading_ = true;
    return;
  }
  std::optional<QString> next = stem;
  while (next) {
    const QString now = *next;
    pendingStem_.reset();
    reading_ = true;
    LoadNow(now);
    reading_ = false;
    next = pendingStem_;
  }
}

void TChartsWindow::LoadNow(const QString& stem) {
  QStringList problems;
  const std::u16string base = stem.toStdU16String();
  series_ = {};
  measures_ = {};
  distributions_.clear();
  averages_.clear();
  stem_ = stem;
  SeriesView->SetData(&series_, {});
  MeasuresView->SetData(&measures_, {});
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), false);
  ByTextView->SetCurves({});
  DistributionView->SetData(&distributions_);
  FillTable(AveragesTable, {});
  FillTable(MeasureMeansTable, {});
  Messages->hide();
  setWindowTitle("Charts - " + QFileInfo(stem).fileName());
  if (!QFileInfo::exists(QString::fromStdU16String(base + kSeriesSuffix))) {
    ShowEmpty(QString("No results under \"%1\" yet: there is no \"%2\". Process some texts in the main window, or "
                      "open a series file (...-Series.txt) with Open.")
                  .arg(QDir::toNativeSeparators(QFileInfo(stem).absoluteFilePath()),
                       QFileInfo(stem).fileName() + QString::fromStdU16String(kSeriesSuffix)));
    return;
  }
  ShowEmpty(QString());
  Remember(stem);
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
  {
    const std::u16string name = base + kSeriesSuffix;
    cancelReading_ = false;
    bool cancelled = false;
    attempt(name, [&] {
      try {
        series_ = ReadSeriesInBackground(name);
      } catch (const TError& error) {
        if (!error.IsStop()) throw;
        cancelled = true;
      }
    });
    if (cancelled) {
      series_ = {};
      ShowEmpty("Reading the series was cancelled. Open it again, or another one, with Open.");
      return;
    }
    if (series_.Size() == 0 && problems.isEmpty()) {
      problems << "The series holds no windows: its run ended before the window first filled (a lag longer than "
                  "the text, or a run that failed or was stopped early).";
    }
    if (series_.UnfinishedLineLeftOut()) {
      problems << QString("The last line of the series was not finished (a run still writing it?) and was left "
                          "out: %1 lines read.")
                      .arg(series_.Size());
    }
  }
  attempt(base + kDistributionSuffix, [&] { distributions_ = ReadDistributionFile(base + kDistributionSuffix); });
  attempt(base + kAverageSuffix, [&] { averages_ = ReadAveragesFile(base + kAverageSuffix); });
  Messages->setText(problems.join("\n"));
  Messages->setVisible(!problems.isEmpty());
  SeriesView->SetData(&series_, averages_.empty() ? std::vector<TBoundary>{} : BoundariesFromAverages(averages_),
                      averages_.empty() ? 0 : FirstPassEnd(averages_));
  UpdateCurves();
  DistributionView->SetData(&distributions_);
  FillTable(AveragesTable, averages_);

  // The measures, when the run computed any, and only when they are this
  // series' own: a later run without measures leaves an earlier run's.
  const std::u16string measuresName = base + kMeasuresSuffix;
  std::vector<std::vector<std::string>> means;
  const QFileInfo measuresFile(QString::fromStdU16String(measuresName));
  bool hasMeasures = measuresFile.exists();
  if (hasMeasures) {
    bool cancelled = false;
    attempt(measuresName, [&] {
      try {
        measures_ = ReadSeriesInBackground(measuresName, true);
      } catch (const TError& error) {
        if (!error.IsStop()) throw;
        cancelled = true;
      }
    });
    if (cancelled) problems << "Reading the measures was cancelled.";
    if (measures_.UnfinishedLineLeftOut()) {
      problems << QString("The last line of the measures was not finished and was left out: %1 lines read.")
                      .arg(measures_.Size());
    }
    const QString why = MeasuresMismatch(
        measures_, series_, measuresFile.lastModified(),
        QFileInfo(QString::fromStdU16String(base + kSeriesSuffix)).lastModified());
    if (!cancelled && !why.isEmpty()) {
      // With no series to show, what is wrong with it says enough.
      if (series_.Size() > 0) {
        problems << QString("The measures in \"%1\" are not shown: %2.")
                        .arg(QDir::toNativeSeparators(measuresFile.absoluteFilePath()), why);
      }
      measures_ = {};
      hasMeasures = false;
    } else {
      // Earlier versions named the means file otherwise.
      const std::u16string meansName =
          IdentifyFile(base + kMeasureMeansSuffix) || !IdentifyFile(base + kOldMeasureMeansSuffix)
              ? base + kMeasureMeansSuffix
              : base + kOldMeasureMeansSuffix;
      attempt(meansName, [&] { means = ReadAveragesFile(meansName, 0); });
    }
    Messages->setText(problems.join("\n"));
    Messages->setVisible(!problems.isEmpty());
  }
  MeasuresView->SetData(&measures_, averages_.empty() ? std::vector<TBoundary>{} : BoundariesFromAverages(averages_),
                        averages_.empty() ? 0 : FirstPassEnd(averages_));
  MeasuresView->setMinimumHeight(MeasuresView->PanelsHeight());
  FillTable(MeasureMeansTable, means);
  Tabs->setTabVisible(Tabs->indexOf(MeasuresTab), hasMeasures);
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

void TChartsWindow::FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows) {
  table->clear();
  table->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
  table->setColumnCount(rows.empty() ? 0 : static_cast<int>(rows.front().size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const QString text = QString::fromStdString(rows[r][c]);
      if (r == 0) {
        table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(text));
      } else {
        table->setItem(static_cast<int>(r) - 1, static_cast<int>(c), new QTableWidgetItem(text));
      }
    }
  }
  table->resizeColumnsToContents();
}

bool TChartsWindow::Export(const QString& path) {
  const double width = ExportWidth->value(), height = ExportHeight->value();
  TScene scene;
  try {
    scene = Tabs->currentWidget() == DistributionView ? DistributionView->Scene(width, height)
            : Tabs->currentWidget() == ByTextView     ? ByTextView->Scene(width, height)
            : Tabs->currentWidget() == MeasuresTab    ? MeasuresView->Scene(width, height)
                                                      : SeriesView->Scene(width, height);
  } catch (const TError& error) {
    Messages->setText(QString::fromStdString(ErrorForDisplay(error)));
    Messages->show();
    return false;
  }
  bool written;
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    QFile file(path);
    const std::string svg = SceneToSvg(scene);
    written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(svg.data(), static_cast<qint64>(svg.size())) == static_cast<qint64>(svg.size());
    written = file.flush() && written;
  } else {
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintScene(painter, scene);
    painter.end();
    written = image.save(path, "PNG");
  }
  if (!written) {
    Messages->setText(QString("Cannot write file \"%1\".").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    Messages->show();
  }
  return written;
}

void TChartsWindow::ExportClick() {
  const QString path = QFileDialog::getSaveFileName(this, "Export chart", "chart.png", "PNG image (*.png);;SVG drawing (*.svg)");
  if (!path.isEmpty()) Export(path);
}

}  // namespace lexaret
