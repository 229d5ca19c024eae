/*
 * Builds the Info window and answers its buttons. Two read-only text boxes share one rectangle
 * above a button bar, and which of them is hidden is the only record of what is being shown. The
 * constructor makes each control, hands its design rectangle and the edges it follows to
 * `anchors_`, and connects the buttons last; each resize then goes back through `anchors_`. The
 * guide window is separate and is made at the first request.
 */
#include "ui/Info.h"

#include "ui/GuideWindow.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lexaret {
namespace {

// The design size that the rectangles in the constructor are measured against: 430 for the text
// plus 31 for the bar gives the height of 461. Changing it means changing those rectangles too.
constexpr QSize kClientSize(556, 461);

// The box belongs to `parent`, so callers do not delete it. `text` must be null-terminated UTF-8.
QPlainTextEdit* ReadOnlyText(QWidget* parent, const char* name, const char* text) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  // Has to follow setReadOnly, which sets the interaction flags itself; in the other order,
  // selecting by keyboard would be lost.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setPlainText(QString::fromUtf8(text));
  return box;
}

}  // namespace

// Nineteen lines: name, credits, acknowledgement, contact, terms.
const char kTermsText[] =
    "Lexaret\n"
    "\n"
    "Written by the Lexaret developers, first version 2026, revised 2026.\n"
    "Built as a desktop tool for quantitative linguistics\n"
    "and the study of vocabulary along a text.\n"
    "\n"
    "Lexaret was built without outside funding;\n"
    "it owes its method to the published research on moving-window measures\n"
    "of vocabulary richness, cited in the documentation.\n"
    "\n"
    "Questions and reports go to the Lexaret developers through the project's issue list.\n"
    "The project keeps its source and its documentation together.\n"
    "Support the project by reporting what you find when you use it.\n"
    "\n"
    "Terms of Use\n"
    "\n"
    "You may share this program freely, but you may not change it.\n"
    "By using it you accept that its authors are not responsible\n"
    "for any loss resulting from its use.";

// Twenty-seven lines; the step numbers of part A run 1, 3, 4, 5, 5. The
// lines on progress, on where the files go and on their names say what the
// program does now.
const char kDocumentationText[] =
    "Documentation\n"
    "\n"
    "The algorithms are those of: Covington, M. A., McFall, J. D.: Cutting the Gordian Knot:\n"
    "The Moving-Average Type-Token Ratio (MATTR). Journal of Quantitative Linguistics 17(2), 2010, pp. 94-100.\n"
    "\n"
    "\n"
    "A) Input\n"
    "\n"
    "1) Choose the text(s) you want to explore. Use multiple selection if you want to add more than one text.\n"
    "3) Specify the type of the text(s) in the combobox and the the case sensitivity.\n"
    "4) Specify the length of the lag.\n"
    "5) If you do not want to output results for every token, change the value in the \"output every\" edit.\n"
    "5) Press the \"Process\" button.\n"
    "The window remembers the list, the format, the case, the lag, output every, the output name and the measures with their settings for the next start; \"New\" puts back the first start's defaults.\n"
    "\n"
    "\n"
    "B) Processing\n"
    "Long texts take a while: after half a second a dialog shows how far the run is, and \"Stop\" (or Esc) ends it.\n"
    "\n"
    "\n"
    "C) Output\n"
    "\n"
    "Output files are saved under the output name; a name without a folder puts them beside the first file of the list.\n"
    "The series of types (TTR), hapax legomena (HTR) and entropy along the text is saved in \"OutputFileName-Series.txt\",\n"
    "their distributions in \"OutputFileNameDistribution.txt\", in a format suitable for further processing.\n"
    "The average values for each file are saved in \"OutputFileNameAverage.txt\".\n"
    "Besides the type-token ratio, the hapax-token ratio and the entropy are computed as well.\n"
    "";

// Qt::Window keeps this a window of its own even when it is given a parent.
TfrmInfo::TfrmInfo(QWidget* parent) : QWidget(parent, Qt::Window), anchors_(kClientSize) {
  setObjectName("frmInfo");
  setWindowTitle("Info");
  resize(kClientSize);
  UseDesignFont(this);
  using E = TAnchors::TEdge;

  terms = ReadOnlyText(this, "terms", kTermsText);
  anchors_.Place(terms, QRect(0, 0, 556, 430), E::kLeft | E::kTop | E::kRight | E::kBottom);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  // The buttons are siblings of this panel, not its children, and siblings stack in the order they
  // are made, so the panel must come before them or it would cover them. Without the top edge it
  // keeps its height.
  anchors_.Place(Panel1, QRect(0, 430, 556, 31), E::kLeft | E::kRight | E::kBottom);

  BtnClose = new QPushButton("Close", this);
  BtnClose->setObjectName("BtnClose");
  anchors_.Place(BtnClose, QRect(556 - 57 - 3, 433, 57, 25), E::kRight | E::kBottom);

  Button2 = new QPushButton("Documentation", this);
  Button2->setObjectName("Button2");
  // Counted back from the right edge: 556 - 57 - 3 puts Close at 496, and a gap of 6 and a width
  // of 96 put this button at 394, ending at 490.
  anchors_.Place(Button2, QRect(556 - 57 - 3 - 6 - 96, 433, 96, 25), E::kRight | E::kBottom);

  Doc = ReadOnlyText(this, "Doc", kDocumentationText);
  anchors_.Place(Doc, QRect(0, 0, 556, 430), E::kLeft | E::kTop | E::kRight | E::kBottom);
  // Button2Click flips both boxes, so exactly one must start hidden; the button's first caption
  // also assumes that it is this one.
  Doc->hide();

  // Beside Documentation and Close, in the bar's free left end: the version to
  // cite and the whole user's guide.
  GuideButton = new QPushButton("User's guide", this);
  GuideButton->setObjectName("GuideButton");
  anchors_.Place(GuideButton, QRect(3, 433, 96, 25), E::kLeft | E::kBottom);
  // LEXARET_VERSION must be a string literal, since it is joined to the text before it at compile
  // time.
  Version = new QLabel("Lexaret " LEXARET_VERSION, this);
  Version->setObjectName("Version");
  Version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  anchors_.Place(Version, QRect(107, 433, 120, 25), E::kLeft | E::kBottom);
  connect(GuideButton, &QPushButton::clicked, this, &TfrmInfo::ShowGuide);

  connect(Button2, &QPushButton::clicked, this, &TfrmInfo::Button2Click);
  connect(BtnClose, &QPushButton::clicked, this, &TfrmInfo::BtnCloseClick);
}

// Asks isVisibleTo rather than isVisible, which is false for both boxes while the window itself is
// hidden and would then show both. The caption is set after the flip and names the text that the
// next click brings.
void TfrmInfo::Button2Click() {
  Doc->setVisible(!Doc->isVisibleTo(this));
  terms->setVisible(!terms->isVisibleTo(this));
  Button2->setText(Doc->isVisibleTo(this) ? "Terms Of Use" : "Documentation");
}

void TfrmInfo::BtnCloseClick() { hide(); }

// The guide is a child of this window and goes with it; later calls show the same one. Raising and
// activating matter when it is already open behind another window, where show alone changes
// nothing.
void TfrmInfo::ShowGuide() {
  if (guide_ == nullptr) guide_ = new TGuideWindow(this);
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
}

// The controls sit in no layout, so without this call they would keep their old rectangles when
// the window changes size.
void TfrmInfo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  anchors_.Apply(size());
}

}  // namespace lexaret
