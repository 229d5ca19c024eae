// TSpinEdit: a numeric field with arrow buttons and no bounds. Its value is
// its text read as a 32-bit signed number (ParseSpinValue: decimal or
// hexadecimal, anything else 0); the arrows and the Up and Down keys step the
// value by one either way, past zero into negatives, and stop at the ends of
// the 32-bit range. The mouse wheel does not step (it scrolls the window). Typing admits digits,
// the signs, the user's decimal separator and control keys other than Enter;
// anything else is refused with a beep. Pasted text is not filtered.
#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace lexaret {

class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  std::int32_t Value() const;
  void SetValue(std::int64_t value);
  // The field's text, as typed or pasted.
  void SetText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& position) const override;
  void fixup(QString&) const override {}  // leaving the field changes nothing

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace lexaret
