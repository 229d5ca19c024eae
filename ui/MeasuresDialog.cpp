/*
 * Lets the user choose the measures and their settings, and stores that choice between starts. The
 * dialog makes its check boxes from the measure tables in enum order, and `Chosen` reads them back
 * by position. The threshold and the seed are free text: OK checks both and keeps the last good
 * values, which `Chosen` starts from. Storing is left to free functions that share one set of keys
 * and that the dialog does not call itself. Once it has been given a run's settings, the dialog
 * also projects the output's size anew whenever a measure along the window is switched.
 */
#include "ui/MeasuresDialog.h"

#include "run/OutputProjection.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

namespace lexaret {
namespace {

// Indexed by a measure's `group`, which must therefore be 0, 1 or 2; a fourth group needs a title
// here, a larger `groups` array and a longer loop in the constructor.
constexpr const char* kGroupTitles[3] = {"From the types and the window's length (V, N)",
                                         "From the types seen once and twice (V1, V2)",
                                         "From every type's count (S2, H, HD-D)"};
// RememberMeasures writes these keys, RememberedMeasures reads them and ForgetMeasures removes
// them. A new setting has to be added to all three, or it would be lost at the next start or
// survive a reset.
constexpr const char kSettingsKey[] = "run/measures";
constexpr const char kThresholdKey[] = "run/mtldThreshold";
constexpr const char kStrictKey[] = "run/mtldStrict";
constexpr const char kMinimumFactorKey[] = "run/mtldMinimumFactor";
constexpr const char kCombineKey[] = "run/mtldCombine";
constexpr const char kMaCombineKey[] = "run/mtldMaCombine";
constexpr const char kMaWrapKey[] = "run/mtldMaWrap";
constexpr const char kVocdSeedKey[] = "run/vocdSeed";
constexpr const char kSegmentKey[] = "run/msttrSegment";
constexpr const char kHddSampleKey[] = "run/hddSample";

// Names the organization and the application itself, so the store does not depend on what the
// application object was given. QSettings cannot be copied; returning it by value works because
// the object is built directly in the caller's variable.
QSettings Settings() { return QSettings("Lexaret", "Lexaret"); }

}  // namespace

// The threshold options and the seed start from the caller's choice, so that `Chosen` has values
// to fall back on before OK has ever been pressed.
TMeasuresDialog::TMeasuresDialog(const TMeasureChoice& chosen, QWidget* parent)
    : QDialog(parent), accepted_(chosen.options.mtldOptions), acceptedSeed_(chosen.options.vocdSeed) {
  setObjectName("MeasuresDialog");
  setWindowTitle("Measures");
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel("Besides types, hapax legomena and entropy, compute these along the window and per file "
                          "(written to STEM-Measures.txt, STEM-MeasureMeans.txt and STEM-PerText.txt):",
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  layout->addLayout(columns);
  QVBoxLayout* groups[3];
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(kGroupTitles[g], this);
    groups[g] = new QVBoxLayout(box);
    left->addWidget(box);
  }
  // A box's place in `Boxes` is its TMeasure value, whichever group it is shown in. `Chosen` turns
  // the index straight back into the measure, so no box may be skipped or reordered here.
  for (int m = 0; m < kMeasureCount; ++m) {
    const TMeasureInfo& info = MeasureInfo(static_cast<TMeasure>(m));
    auto* check = new QCheckBox(QString::fromUtf8(info.name) + "  (" + info.shortName + ")", this);
    check->setObjectName(info.shortName);
    QString tip = QString::fromUtf8(info.formula);
    // `undefined` must be an empty string, not null, for a measure with no such case, since its
    // first character is read here.
    if (*info.undefined != '\0') tip += QString::fromUtf8("; N/A when ") + QString::fromUtf8(info.undefined);
    check->setToolTip(tip);
    check->setChecked(Has(chosen.along, static_cast<TMeasure>(m)));
    groups[info.group]->addWidget(check);
    Boxes.push_back(check);
  }

  auto* perText = new QGroupBox("Per text, from the order of its tokens (STEM-PerText.txt only)", this);
  auto* perTextLayout = new QVBoxLayout(perText);
  // The same rule as for `Boxes`: the index in `OrderBoxes`, the row of the table and the
  // TOrderMeasure value are one number.
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    const TOrderMeasureInfo& info = kOrderMeasureTable[m];
    auto* check = new QCheckBox(QString::fromUtf8(info.name) + "  (" + info.shortName + ")", this);
    check->setObjectName(info.shortName);
    check->setToolTip(QString::fromUtf8(info.summary));
    check->setChecked(Has(chosen.options.order, static_cast<TOrderMeasure>(m)));
    perTextLayout->addWidget(check);
    OrderBoxes.push_back(check);
  }
  right->addWidget(perText);

  auto* parameters = new QGroupBox("Settings", this);
  auto* form = new QFormLayout(parameters);
  const TMtldOptions& mtld = chosen.options.mtldOptions;
  Threshold = new QLineEdit(QString::fromStdString(ThresholdText(mtld)), this);
  Threshold->setObjectName("mtldThreshold");
  Threshold->setToolTip("The TTR at which an MTLD factor ends: a decimal fraction between 0 and 1 "
                        "(0.660 to 0.750 recommended)");
  form->addRow("MTLD threshold:", Threshold);
  Strict = new QCheckBox("A factor ends only below the threshold, not at it", this);
  Strict->setChecked(mtld.strict);
  form->addRow(Strict);
  MinimumFactor = new QSpinBox(this);
  MinimumFactor->setRange(0, 1000000);
  // Limited while still unsigned, before the cast: 3000000000 becomes 1000000, where casting it
  // first would give a negative int.
  MinimumFactor->setValue(static_cast<int>(std::min<std::uint32_t>(mtld.minimumFactor, 1000000)));
  MinimumFactor->setToolTip("A factor ends only once it has this many tokens (0: no minimum)");
  form->addRow("Shortest MTLD factor:", MinimumFactor);
  Combine = new QComboBox(this);
  Combine->addItem("The mean of the two directions' values");
  Combine->addItem("The tokens over the mean factor count");
  // In this and the next two combo boxes the second item, index 1, stands for the flag being true.
  // `Chosen` tests for index 1, so the items cannot change places without changing both.
  Combine->setCurrentIndex(mtld.tokensOverFactors ? 1 : 0);
  form->addRow("MTLD, forward and backward:", Combine);
  MaCombine = new QComboBox(this);
  MaCombine->addItem("The mean length of all their factors");
  MaCombine->addItem("The mean of the two directions' means");
  MaCombine->setCurrentIndex(mtld.maByDirection ? 1 : 0);
  form->addRow("MTLD-MA-Bid, forward and backward:", MaCombine);
  MaWrap = new QComboBox(this);
  MaWrap->addItem("Once round the text");
  MaWrap->addItem("On over the text written out twice");
  MaWrap->setCurrentIndex(mtld.maWrapDoubled ? 1 : 0);
  form->addRow("MTLD-MA-Wrap's walks:", MaWrap);
  Segment = new QSpinBox(this);
  Segment->setRange(0, 1000000000);
  // Qt shows this text in place of the lowest value, so a segment of 0 reads "the lag"; the range
  // has to go on starting at 0.
  Segment->setSpecialValueText("the lag");
  Segment->setValue(static_cast<int>(std::min<std::uint32_t>(chosen.options.segment, 1000000000)));
  form->addRow("MSTTR segment (tokens):", Segment);
  HddSample = new QSpinBox(this);
  HddSample->setRange(1, static_cast<int>(kLargestHddSample));
  // Brings the sample into the box's range from both sides, so 0 becomes 1.
  HddSample->setValue(static_cast<int>(std::clamp<std::uint32_t>(chosen.options.hddSample, 1, kLargestHddSample)));
  HddSample->setToolTip("The tokens of HD-D's sample, along the window and per text (42 in the literature)");
  form->addRow("HD-D sample (tokens):", HddSample);
  // A line edit, because a QSpinBox holds an int and ends at 2147483647, while the seed may be any
  // 64-bit unsigned number.
  VocdSeed = new QLineEdit(QString::number(chosen.options.vocdSeed), this);
  VocdSeed->setObjectName("vocdSeed");
  VocdSeed->setToolTip("vocd-D's random samples are drawn from this seed: run again with another to see how far "
                       "the sampling moves D");
  form->addRow("vocd-D seed:", VocdSeed);
  right->addWidget(parameters);
  right->addStretch(1);

  Problem = new QLabel(this);
  Problem->setObjectName("problem");
  Problem->setStyleSheet("color: #b00020");
  Problem->hide();
  layout->addWidget(Problem);
  Projection = new QLabel(this);
  Projection->setObjectName("projection");
  Projection->setWordWrap(true);
  Projection->hide();
  layout->addWidget(Projection);
  // Connected only after the boxes have their first state and every control that `Chosen` reads
  // exists. The per-text boxes are left out because the projection takes nothing but the measures
  // along the window from the dialog.
  for (QCheckBox* check : Boxes) connect(check, &QCheckBox::toggled, this, &TMeasuresDialog::UpdateProjection);

  auto* buttons = new QHBoxLayout;
  AllButton = new QPushButton("All", this);
  NoneButton = new QPushButton("None", this);
  buttons->addWidget(AllButton);
  buttons->addWidget(NoneButton);
  buttons->addStretch(1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = box->button(QDialogButtonBox::Ok);
  buttons->addWidget(box);
  layout->addLayout(buttons);
  // The two buttons' lambdas hold copies of this one, so it may go out of scope with the
  // constructor. Every box along the window that really changes sends its own signal, and the
  // projection is worked out again for each.
  auto setAll = [this](bool on) {
    for (QCheckBox* check : Boxes) check->setChecked(on);
    for (QCheckBox* check : OrderBoxes) check->setChecked(on);
  };
  connect(AllButton, &QPushButton::clicked, this, [setAll] { setAll(true); });
  connect(NoneButton, &QPushButton::clicked, this, [setAll] { setAll(false); });
  // Checks into local copies and stores them only when both texts are good: a valid threshold
  // beside a bad seed leaves `accepted_` as it was. On a bad text it returns before accept(), so
  // the dialog stays open with the message shown and the cursor in the field concerned.
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    TMtldOptions parsed = accepted_;
    if (!ParseThreshold(Threshold->text().trimmed().toStdString().c_str(), parsed)) {
      Problem->setText("The MTLD threshold must be a decimal fraction between 0 and 1, such as 0.72.");
      Problem->show();
      Threshold->setFocus();
      return;
    }
    std::uint64_t seed = 0;
    if (!ParseVocdSeed(VocdSeed->text().trimmed().toStdString(), seed)) {
      Problem->setText("The vocd-D seed must be a whole number from 0 to 18446744073709551615.");
      Problem->show();
      VocdSeed->setFocus();
      return;
    }
    accepted_ = parsed;
    acceptedSeed_ = seed;
    accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Also called while the dialog is open, at each projection, so it must cope with a half-typed
// threshold or seed.
TMeasureChoice TMeasuresDialog::Chosen() const {
  TMeasureChoice choice;
  for (std::size_t m = 0; m < Boxes.size(); ++m) {
    if (Boxes[m]->isChecked()) choice.along |= TMeasureSet::Of(static_cast<TMeasure>(m));
  }
  for (std::size_t m = 0; m < OrderBoxes.size(); ++m) {
    if (OrderBoxes[m]->isChecked()) choice.options.order |= TOrderSet::Of(static_cast<TOrderMeasure>(m));
  }
  TMtldOptions& mtld = choice.options.mtldOptions;
  // The whole struct is copied first, then overwritten field by field from the controls; placed
  // any later, this line would undo what was read from them.
  mtld = accepted_;
  // The result is ignored on purpose of the fallback: this relies on ParseThreshold leaving `mtld`
  // alone when the text is bad, so that the last accepted threshold stands. The seed below works
  // the same way.
  ParseThreshold(Threshold->text().trimmed().toStdString().c_str(), mtld);
  mtld.strict = Strict->isChecked();
  mtld.minimumFactor = static_cast<std::uint32_t>(MinimumFactor->value());
  mtld.tokensOverFactors = Combine->currentIndex() == 1;
  mtld.maByDirection = MaCombine->currentIndex() == 1;
  mtld.maWrapDoubled = MaWrap->currentIndex() == 1;
  choice.options.vocdSeed = acceptedSeed_;
  ParseVocdSeed(VocdSeed->text().trimmed().toStdString(), choice.options.vocdSeed);
  choice.options.segment = static_cast<std::uint32_t>(Segment->value());
  choice.options.hddSample = static_cast<std::uint32_t>(HddSample->value());
  return choice;
}

TMeasureChoice RememberedMeasures() {
  // Kept by short name, so that a later version that adds measures reads
  // the choice right; names it does not know are left out.
  QSettings settings = Settings();
  const QStringList names = settings.value(kSettingsKey).toStringList();
  TMeasureChoice choice;
  for (const QString& name : names) {
    TMeasureSet one;
    std::string unknown;
    TOrderMeasure order;
    // Both kinds of measure lie in one list, so each name is tried as a per-text measure first and
    // as one along the window second. The word "all" is kept out of the second branch, so a stored
    // "all" cannot switch on every measure there.
    if (ParseOrderMeasure(name.toStdString(), order)) {
      choice.options.order |= TOrderSet::Of(order);
    } else if (ParseMeasureList(name.toStdString(), one, unknown) && name != "all") {
      choice.along |= one;
    }
  }
  // Each setting only when it is valid; the default otherwise.
  TMeasureOptions& o = choice.options;
  ParseThreshold(settings.value(kThresholdKey).toString().toStdString().c_str(), o.mtldOptions);
  o.mtldOptions.strict = settings.value(kStrictKey, false).toBool();
  bool ok = false;
  // toUInt gives 0 when the value is missing or no number, and 0 is a valid minimum here, so only
  // `ok` tells the two apart. The limits in this and the next two numeric settings are those of
  // the dialog's spin boxes; a stored 2000000 is ignored, not cut down to 1000000.
  const uint minimum = settings.value(kMinimumFactorKey).toUInt(&ok);
  if (ok && minimum <= 1000000) o.mtldOptions.minimumFactor = minimum;
  // Only the exact word turns the option on; a missing key or any other word gives false. The
  // words must match those RememberMeasures writes.
  o.mtldOptions.tokensOverFactors = settings.value(kCombineKey).toString() == "factors";
  o.mtldOptions.maByDirection = settings.value(kMaCombineKey).toString() == "directions";
  o.mtldOptions.maWrapDoubled = settings.value(kMaWrapKey).toString() == "doubled";
  ParseVocdSeed(settings.value(kVocdSeedKey).toString().toStdString(), o.vocdSeed);
  const uint segment = settings.value(kSegmentKey).toUInt(&ok);
  if (ok && segment <= 1000000000) o.segment = segment;
  const uint sample = settings.value(kHddSampleKey).toUInt(&ok);
  if (ok && sample >= 1 && sample <= kLargestHddSample) o.hddSample = sample;
  return choice;
}

// After this, RememberedMeasures finds none of its keys and falls back to its defaults. Other
// settings in the same store are untouched, as the keys are removed one by one.
void ForgetMeasures() {
  QSettings settings = Settings();
  for (const char* key : {kSettingsKey, kThresholdKey, kStrictKey, kMinimumFactorKey, kCombineKey, kMaCombineKey,
                          kMaWrapKey, kVocdSeedKey, kSegmentKey, kHddSampleKey}) {
    settings.remove(key);
  }
}

// Writes the measures along the window and then the per-text ones into a single list, which works
// only while no short name occurs in both tables: a shared one would be read back as a per-text
// measure.
void RememberMeasures(const TMeasureChoice& choice) {
  QStringList names;
  for (TMeasure m : MeasuresOf(choice.along)) names << MeasureInfo(m).shortName;
  for (int m = 0; m < kOrderMeasureCount; ++m) {
    if (Has(choice.options.order, static_cast<TOrderMeasure>(m))) names << kOrderMeasureTable[m].shortName;
  }
  QSettings settings = Settings();
  settings.setValue(kSettingsKey, names);
  const TMeasureOptions& o = choice.options;
  settings.setValue(kThresholdKey, QString::fromStdString(ThresholdText(o.mtldOptions)));
  settings.setValue(kStrictKey, o.mtldOptions.strict);
  settings.setValue(kMinimumFactorKey, o.mtldOptions.minimumFactor);
  settings.setValue(kCombineKey, o.mtldOptions.tokensOverFactors ? "factors" : "values");
  settings.setValue(kMaCombineKey, o.mtldOptions.maByDirection ? "directions" : "pooled");
  settings.setValue(kMaWrapKey, o.mtldOptions.maWrapDoubled ? "doubled" : "once");
  settings.setValue(kVocdSeedKey, QString::number(o.vocdSeed));
  settings.setValue(kSegmentKey, o.segment);
  settings.setValue(kHddSampleKey, o.hddSample);
}

// Counts both kinds together, each Has adding 0 or 1: three measures along the window and two per
// text give "(5)". With none chosen the number is dropped.
QString MeasuresCaption(const TMeasureChoice& choice) {
  int count = static_cast<int>(MeasuresOf(choice.along).size());
  for (int m = 0; m < kOrderMeasureCount; ++m) count += Has(choice.options.order, static_cast<TOrderMeasure>(m));
  return count == 0 ? QString::fromUtf8("Measures\u2026") : QString::fromUtf8("Measures\u2026 (%1)").arg(count);
}

// Keeps a copy, so later changes to the caller's settings do not reach the projection until this
// is called again.
void TMeasuresDialog::ShowProjectionFor(const TRunSettings& settings) {
  projected_ = settings;
  UpdateProjection();
}

// Does nothing until ShowProjectionFor has supplied settings, so switching boxes before that is
// harmless and the label stays hidden. Afterwards it replaces only the measures, in a fresh copy,
// and leaves the stored settings as they were given.
void TMeasuresDialog::UpdateProjection() {
  if (!projected_) return;
  TRunSettings settings = *projected_;
  settings.Measures = Chosen().along;
  const TOutputProjection p = ProjectOutput(settings);
  QString text = QString("For the texts listed, at output every %1: the series file %2")
                     .arg(settings.OutputEvery)
                     .arg(QString::fromStdString(AboutBytes(p.seriesBytes)));
  if (p.measuresBytes > 0) text += QString(", the measures file %1").arg(QString::fromStdString(AboutBytes(p.measuresBytes)));
  if (settings.OutputEvery == 0) text = "Output every is 0: no series or measures lines are written.";
  const std::string huge = HugeOutputWarning(p);
  Projection->setText(huge.empty() ? text + "." : text + ". " + QString::fromStdString(huge));
  // Set on every call, because an earlier choice may have left the label red after its projection
  // was huge.
  Projection->setStyleSheet(huge.empty() ? QString() : "color: #b00020");
  Projection->show();
}

}  // namespace lexaret
