// TfrmInfo, the Info window: the terms of use with the credits, and a short
// documentation, one shown at a time; Documentation/Terms Of Use switches
// them, Close hides the window and keeps its state for the next showing.
#pragma once

#include <QWidget>

#include "ui/Anchors.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lexaret {

extern const char kTermsText[];
extern const char kDocumentationText[];

class TfrmInfo : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmInfo(QWidget* parent = nullptr);

  QPlainTextEdit* terms;
  QPushButton* BtnClose;
  QPushButton* Button2;
  QPlainTextEdit* Doc;
  QFrame* Panel1;
  // Besides the two texts' controls: in the bar's free left end.
  QPushButton* GuideButton;
  QLabel* Version;

 public slots:
  void Button2Click();
  void BtnCloseClick();
  void ShowGuide();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TAnchors anchors_;
  QWidget* guide_ = nullptr;  // made when first asked for
};

}  // namespace lexaret
