#include "ui/GuideWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lexaret {

TGuideWindow::TGuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Guide");
  setWindowTitle("Lexaret user's guide");
  resize(860, 700);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* back = new QPushButton("Back", this);
  auto* home = new QPushButton("Contents", this);
  bar->addWidget(back);
  bar->addWidget(home);
  bar->addStretch(1);
  layout->addLayout(bar);
  Browser = new QTextBrowser(this);
  Browser->setObjectName("GuideBrowser");
  // Links into the web go to the user's browser; the guide's own pages
  // (built in) open here.
  Browser->setOpenExternalLinks(true);
  layout->addWidget(Browser, 1);
  Browser->setSource(QUrl(kGuideHome), QTextDocument::MarkdownResource);
  connect(back, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  back->setEnabled(false);
  connect(home, &QPushButton::clicked, this, [this] { Browser->setSource(QUrl(kGuideHome), QTextDocument::MarkdownResource); });
}

}  // namespace lexaret
