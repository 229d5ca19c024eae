#include "ui/GuideWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace lexaret {
namespace {

// A heading's name as the guide's links write it (as GitHub makes it):
// lower case, spaces as hyphens, other punctuation left out.
QString HeadingName(const QString& heading) {
  QString name;
  for (const QChar c : heading.toLower()) {
    if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
      name += c;
    } else if (c == u' ') {
      name += u'-';
    }
  }
  return name;
}

// Markdown's headings come without anchors: each is given its name, so
// that a link to "#from-python" finds it.
void NameHeadings(QTextDocument* document) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty()) continue;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat named;
    named.setAnchor(true);
    named.setAnchorNames({HeadingName(block.text())});
    cursor.mergeCharFormat(named);
  }
}

// A page that is a picture: a link to a figure shows the figure, not the
// bytes of a PNG as text (a blank page).
bool IsPicture(const QUrl& url) {
  const QString path = url.path().toLower();
  return path.endsWith(".png") || path.endsWith(".svg") || path.endsWith(".jpg");
}

class TGuideBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::ImageResource && IsPicture(name)) {
      return QString("<p><img src=\"%1\"></p>").arg(name.toString().toHtmlEscaped());
    }
    return QTextBrowser::loadResource(type, name);
  }
};

}  // namespace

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
  Browser = new TGuideBrowser(this);
  Browser->setObjectName("GuideBrowser");
  // Links into the web go to the user's browser; the guide's own pages
  // (built in) open here.
  Browser->setOpenExternalLinks(true);
  layout->addWidget(Browser, 1);
  connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
    NameHeadings(Browser->document());
    if (source.hasFragment()) Browser->scrollToAnchor(source.fragment());
  });
  Browser->setSource(QUrl(kGuideHome), QTextDocument::MarkdownResource);
  connect(back, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  back->setEnabled(false);
  connect(home, &QPushButton::clicked, this, [this] { Browser->setSource(QUrl(kGuideHome), QTextDocument::MarkdownResource); });
}

}  // namespace lexaret
