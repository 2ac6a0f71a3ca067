#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/LayerAnimation.h"

namespace platform::ui {

/// The drawing state behind a view, kept as plain state (the headless platform draws nothing). A view
/// owns its layer and keeps its own geometry in it (bounds, position, anchor point, transform), so that
/// moving the anchor point moves the frame exactly as on the phone. Free-standing layers (masks, shape
/// layers) are shared by their holders.
class Layer {
  public:
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    virtual ~Layer() = default;

    Rect bounds;
    /// Where the anchor point sits in the superlayer's (the superview's) coordinates: a view's centre.
    Point position;
    /// The point of the bounds, in unit coordinates, that sits at `position`.
    Point anchorPoint{0.5, 0.5};
    AffineTransform transform;

    std::optional<Color> backgroundColor;
    double opacity = 1;
    bool hidden = false;
    double cornerRadius = 0;
    double borderWidth = 0;
    std::optional<Color> borderColor;
    bool masksToBounds = false;
    std::optional<Color> shadowColor;
    double shadowOpacity = 0;
    Size shadowOffset{0, -3};
    double shadowRadius = 3;
    bool shouldRasterize = false;
    double rasterizationScale = 1;
    /// A layer whose shape clips this one (rounded corners on some sides only).
    std::shared_ptr<Layer> mask;
    std::vector<std::shared_ptr<Layer>> sublayers;

    /// The frame in the superlayer's coordinates: the bounds placed by anchor point and position, then
    /// transformed about the anchor (the bounding box of the result when the transform is not identity).
    Rect frame() const;
    /// Moves and sizes the layer so that its untransformed frame is `frame`, keeping the anchor point.
    void setFrame(const Rect& frame);

    void addSublayer(std::shared_ptr<Layer> layer);
    void removeSublayer(const Layer* layer);

    /// Records `animation` under `key`, replacing any animation already there.
    void addAnimation(const LayerAnimation& animation, const std::string& key);
    /// The animation recorded under `key`, or null.
    const LayerAnimation* animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;

  private:
    std::map<std::string, LayerAnimation> animations_;
};

}  // namespace platform::ui
