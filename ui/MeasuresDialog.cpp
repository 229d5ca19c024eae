#include "ui/MeasuresDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>

namespace lexaret {
namespace {

constexpr const char* kGroupTitles[3] = {"From the types and the window's length (V, N)",
                                         "From the types seen once and twice (V1, V2)",
                                         "From every type's count (S2, H, HD-D)"};
constexpr const char kSettingsKey[] = "run/measures";

QSettings Settings() { return QSettings("Lexaret", "Lexaret"); }

}  // namespace

TMeasuresDialog::TMeasuresDialog(TMeasureSet chosen, QWidget* parent) : QDialog(parent) {
  setObjectName("MeasuresDialog");
  setWindowTitle("Measures");
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel("Besides types, hapax legomena and entropy, compute these along the window and per file "
                          "(written to STEM-Measures.txt, STEM-MeasureMeans.txt and STEM-PerText.txt):",
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  QVBoxLayout* groups[3];
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(kGroupTitles[g], this);
    groups[g] = new QVBoxLayout(box);
    layout->addWidget(box);
  }
  for (int m = 0; m < kMeasureCount; ++m) {
    const TMeasureInfo& info = MeasureInfo(static_cast<TMeasure>(m));
    auto* check = new QCheckBox(QString::fromUtf8(info.name) + "  (" + info.shortName + ")", this);
    check->setObjectName(info.shortName);
    QString tip = QString::fromUtf8(info.formula);
    if (*info.undefined != '\0') tip += QString::fromUtf8("; N/A when ") + QString::fromUtf8(info.undefined);
    check->setToolTip(tip);
    check->setChecked(Has(chosen, static_cast<TMeasure>(m)));
    groups[info.group]->addWidget(check);
    Boxes.push_back(check);
  }
  auto* buttons = new QHBoxLayout;
  AllButton = new QPushButton("All", this);
  NoneButton = new QPushButton("None", this);
  buttons->addWidget(AllButton);
  buttons->addWidget(NoneButton);
  buttons->addStretch(1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->addWidget(box);
  layout->addLayout(buttons);
  connect(AllButton, &QPushButton::clicked, this, [this] {
    for (QCheckBox* check : Boxes) check->setChecked(true);
  });
  connect(NoneButton, &QPushButton::clicked, this, [this] {
    for (QCheckBox* check : Boxes) check->setChecked(false);
  });
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TMeasureSet TMeasuresDialog::Chosen() const {
  TMeasureSet set = 0;
  for (std::size_t m = 0; m < Boxes.size(); ++m) {
    if (Boxes[m]->isChecked()) set |= TMeasureSet{1} << m;
  }
  return set;
}

TMeasureSet RememberedMeasures() {
  // Kept by short name, so that a later version that adds measures reads
  // the choice right; names it does not know are left out.
  const QStringList names = Settings().value(kSettingsKey).toStringList();
  TMeasureSet set = 0;
  for (const QString& name : names) {
    TMeasureSet one;
    std::string unknown;
    if (ParseMeasureList(name.toStdString(), one, unknown) && name != "all") set |= one;
  }
  return set;
}

void RememberMeasures(TMeasureSet measures) {
  QStringList names;
  for (TMeasure m : MeasuresOf(measures)) names << MeasureInfo(m).shortName;
  Settings().setValue(kSettingsKey, names);
}

QString MeasuresCaption(TMeasureSet measures) {
  const int count = static_cast<int>(MeasuresOf(measures).size());
  return count == 0 ? QString::fromUtf8("Measures\u2026") : QString::fromUtf8("Measures\u2026 (%1)").arg(count);
}

}  // namespace lexaret
