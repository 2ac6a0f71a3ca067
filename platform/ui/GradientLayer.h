#pragma once

#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

namespace platform::ui {

/// A layer filled with a linear gradient. The headless platform keeps the gradient's description (its
/// colours, their stops and the line it runs along, in unit coordinates of the bounds) for tests and the
/// screen dump; nothing is drawn.
class GradientLayer : public Layer {
  public:
    std::vector<Color> colors;
    /// The stop of each colour from 0 to 1; empty spreads the colours evenly.
    std::vector<double> locations;
    Point startPoint{0.5, 0};
    Point endPoint{0.5, 1};
};

}  // namespace platform::ui
