#pragma once

#include <optional>

#include "platform/ui/Layer.h"

namespace platform::ui {

/// A layer that strokes and fills a path. The headless platform keeps a path as its bounding box and the
/// corner radius of a rounded rectangle (with the corners that are rounded), which is all the screens
/// can observe; stroke start and end say how much of the outline is traced.
class ShapeLayer : public Layer {
  public:
    enum Corner : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, AllCorners = 15 };
    enum class LineCap { Butt, Round, Square };

    std::optional<Rect> pathBounds;
    double pathCornerRadius = 0;
    unsigned pathRoundedCorners = AllCorners;
    std::optional<Color> fillColor = Color::blackColor();
    std::optional<Color> strokeColor;
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    double strokeStart = 0;
    double strokeEnd = 1;
};

}  // namespace platform::ui
