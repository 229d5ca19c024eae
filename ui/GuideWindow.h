// The user's guide inside the program: docs/guide.md and the documents it
// links to (measures, result files, tokenization, Python, Windows), built
// into the program from the sources' Markdown, so it is there wherever the
// program is, and always the guide of this version.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace lexaret {

class TGuideWindow : public QWidget {
 public:
  explicit TGuideWindow(QWidget* parent = nullptr);
  QTextBrowser* Browser;
};

// The guide's first page.
inline constexpr char kGuideHome[] = "qrc:/guide/docs/guide.md";

}  // namespace lexaret
