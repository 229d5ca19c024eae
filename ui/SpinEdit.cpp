/*
 * Keeps the number only as the text of the line edit: Value parses it on each call and SetValue
 * writes it back. Stepping and the arrows' enabled state both start from that parsed value, while
 * keyPressEvent filters typing before the base class sees it.
 */
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "platform/Locale.h"
#include "run/SpinValue.h"

namespace lexaret {

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(UpDownArrows);
  setCorrectionMode(CorrectToPreviousValue);
  setKeyboardTracking(true);
}

std::int32_t TSpinEdit::Value() const { return ParseSpinValue(lineEdit()->text().toStdU16String()); }

// Nothing is clamped here; stepBy limits the value before calling.
void TSpinEdit::SetValue(std::int64_t value) { SetText(QString::number(value)); }

void TSpinEdit::SetText(const QString& text) { lineEdit()->setText(text); }

// Stepping stops at the ends of the 32-bit range: one step further would
// read back as 0.
void TSpinEdit::stepBy(int steps) {
  // Added in 64 bits, so 2147483647 + 1 does not overflow before the clamp brings it back to
  // 2147483647.
  const std::int64_t stepped = static_cast<std::int64_t>(Value()) + steps;
  SetValue(std::clamp<std::int64_t>(stepped, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  // Text that does not parse counts as 0, which leaves both arrows enabled.
  const std::int32_t value = Value();
  StepEnabled enabled = StepNone;
  if (value < std::numeric_limits<std::int32_t>::max()) enabled |= StepUpEnabled;
  if (value > std::numeric_limits<std::int32_t>::min()) enabled |= StepDownEnabled;
  return enabled;
}

// An ignored event goes on to the parent widget.
void TSpinEdit::wheelEvent(QWheelEvent* event) { event->ignore(); }

// Accepting everything keeps Qt from rejecting or correcting text that Value would read as 0.
QValidator::State TSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      QAbstractSpinBox::keyPressEvent(event);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The base class would step by ten.
      return;  // only the arrows step
    case Qt::Key_Return:
    case Qt::Key_Enter:
      QApplication::beep();
      return;
    default:
      break;
  }
  const QString text = event->text();
  // Backspace and the like give no single printable character and pass through.
  if (text.size() == 1 && text[0].isPrint()) {
    const QChar c = text[0];
    // isDigit also accepts digits of other scripts; the limit leaves 0 to 9.
    const bool allowed = c.isDigit() && c.unicode() < 0x80;
    if (!allowed && c != u'+' && c != u'-' && c.unicode() != ProcessLocale()->Settings().decimalSeparator) {
      QApplication::beep();
      return;
    }
  }
  QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace lexaret
