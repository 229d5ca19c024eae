// What every chart view shares: a scene painted at its own size, the
// user's separators for the axes' numbers, and a scene that cannot be laid
// out replaced by the reason.
#pragma once

#include <new>

#include "charts/ChartScene.h"
#include "platform/Error.h"

class QPainter;

namespace lexaret {

// The letters' size the scenes are laid out for, in the painter's units.
inline constexpr int kChartFontPixels = 11;

// Paints a scene at its own size, its texts in letters of kChartFontPixels.
void PaintScene(QPainter& painter, const TScene& scene);

// The user's separators for the axes' numbers.
TNumberStyle UserNumberStyle();

// The scene `build` lays out, or the reason it cannot be (a series file
// changed or gone since it was read) in its place.
template <class TBuild>
TScene SceneOrReason(double width, double height, const TBuild& build) {
  try {
    return build();
  } catch (const TError& error) {
    return MessageScene(width, height, ErrorForDisplay(error));
  } catch (const std::bad_alloc&) {
    return MessageScene(width, height, "Not enough memory to draw the chart.");
  }
}

}  // namespace lexaret
