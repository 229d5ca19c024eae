/*
 * Moves and stretches child controls with their window: Place records the design bounds and Apply
 * derives each new geometry from them.
 */
#include "ui/Anchors.h"

namespace lexaret {

void UseDesignFont(QWidget* window) {
  QFont font = window->font();
  font.setPixelSize(11);
  window->setFont(font);
}

void TAnchors::Place(QWidget* control, QRect bounds, int edges) {
  anchored_.push_back({control, bounds, edges});
  control->setGeometry(bounds);
}

void TAnchors::Apply(QSize size) const {
  const int dx = size.width() - design_.width();
  const int dy = size.height() - design_.height();
  for (const TAnchored& a : anchored_) {
    // Starting from the stored bounds, not the current geometry, keeps repeated resizes from
    // adding up: a window 100 pixels wider gives a shift of 100.
    QRect r = a.bounds;
    if ((a.edges & kLeft) && (a.edges & kRight)) {
      r.setWidth(r.width() + dx);
    } else if (a.edges & kRight) {
      r.moveLeft(r.left() + dx);
    }
    if ((a.edges & kTop) && (a.edges & kBottom)) {
      r.setHeight(r.height() + dy);
    } else if (a.edges & kBottom) {
      r.moveTop(r.top() + dy);
    }
    a.control->setGeometry(r);
  }
}

}  // namespace lexaret
