// Keeps child controls at fixed distances from the window's edges when the
// window is resized, the way the window's layout was designed at 96 dpi.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace lexaret {

// The windows were drawn for an 8-point font at 96 dpi (11 pixels); their
// controls keep that font so that they fit the drawn bounds.
void UseDesignFont(QWidget* window);

class TAnchors {
 public:
  enum TEdge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

  explicit TAnchors(QSize designSize) : design_(designSize) {}
  // Places `control` at `bounds` of the design size; `edges` are the edges
  // whose distance it keeps (left and right together: it stretches).
  void Place(QWidget* control, QRect bounds, int edges);
  // Moves every placed control for the window's new client size.
  void Apply(QSize size) const;

 private:
  struct TAnchored {
    QWidget* control;
    QRect bounds;
    int edges;
  };
  QSize design_;
  std::vector<TAnchored> anchored_;
};

}  // namespace lexaret
